// Compiled only to produce the test binaries' shared precompiled header.
