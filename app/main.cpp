/*
 * Hands the whole run, exit status included, to runApplication.
 */
#include "app/Application.h"

int main(int argc, char** argv)
{
    return tavorine::runApplication(argc, argv);
}
