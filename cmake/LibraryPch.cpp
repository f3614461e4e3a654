// Compiled only to produce the game libraries' shared precompiled header.
