#pragma once
// The analytics manager lives with the analytics pipeline; features keep including it from here.
#include "services/analytics/BaseAnalyticsManager.h"
