#include "platform/engine/Engine.h"
int main() { Platform::Engine e; e.Step(0.016f); return 0; }
