// The subcommands of the vorn tool; each takes the arguments after its name and returns the exit status.
#pragma once

int packCommand(int argc, char** argv);
