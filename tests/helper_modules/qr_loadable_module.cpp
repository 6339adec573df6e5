// A shared object that a test helper loads, so that a test can find it
// among the helper's modules.
extern "C" int qr_loadable_module_answer() { return 42; }
