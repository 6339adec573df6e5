// Benchmarks of the engine and the data layer live beside this file.
