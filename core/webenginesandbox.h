#pragma once

// The web engine's sandbox refuses to run as root and ends the process at the first web view.
// Switches it off for root, unless the environment already says; before the engine starts.
// Every process that links the web engine (the program, its tests and benchmarks) runs this
// from its QCoreApplication constructor, so none can build a web view without it.
void allowWebEngineAsRoot();
