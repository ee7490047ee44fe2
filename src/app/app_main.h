#pragma once

// Runs the start-up and the event loop; returns the process exit code.
int appMain(int argc, char** argv);
