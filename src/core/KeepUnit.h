#pragma once
// TB_KEEP_UNIT(name), at the start of a line of a source file of a library: the unit is linked
// into every program that links the library, though nothing calls into it. For units that only
// register things during static initialisation (action kinds, mechanics): without the mark the
// linker would leave such a unit of a static library out, and what it registers would be missing.
// The build finds the marks itself (tb_library in cmake/Tillbrook.cmake); the name must be unique
// in the program.
#define TB_KEEP_UNIT(name)               \
  extern "C" void tb_keep_unit_##name(); \
  extern "C" void tb_keep_unit_##name() {}
