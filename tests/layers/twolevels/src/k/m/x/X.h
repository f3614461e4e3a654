#pragma once
#include "k/n/Y.h"
