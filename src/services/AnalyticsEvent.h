#pragma once
// The event model lives with the analytics pipeline; features keep including it from here.
#include "services/analytics/AnalyticsEvent.h"
