#pragma once
// The vertical moving pattern mechanic: the field slides up as cards leave it.
// Its model is VerticalMovingPatternMechanicsModel (MechanicModels.h); this pair holds its
// level-file members and its registration. It logs no action types of its own.
