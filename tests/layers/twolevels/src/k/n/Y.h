#pragma once
#include "k/m/z/Z.h"
