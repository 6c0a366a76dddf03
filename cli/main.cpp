#include <cstdio>

#include "Cli.h"

int main(int argc, char** argv)
{
    return blinkcheck::RunCli(argc, argv, stdin, stdout, stderr);
}
