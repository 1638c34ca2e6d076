// The subcommands of the vorn tool; each takes the arguments after its name and returns the exit status.
#pragma once

int packCommand(int argc, char** argv);
int runCommand(int argc, char** argv);
int buildCommand(int argc, char** argv);
int compileCommand(int argc, char** argv);
int checkCommand(int argc, char** argv);
int helpCommand(int argc, char** argv);
int lspCommand(int argc, char** argv);
