#pragma once

#include <QString>
#include <string>

#include "pack/PackRequests.h"

namespace tavorine {

// Runs the show program on one package as its /s mode does, full screen,
// with settings of its own: the program gets a private settings folder,
// made for the run and removed after it, so the user's settings are neither
// read nor written. Ends when the show ends, with its exit code; a signal
// that reaches this process meanwhile is passed on to the show. Says why
// when the show would not start (another show running) and how to run it
// when it cannot play tunes.
int tryShow(const TryRequest& request, const QString& program);

}  // namespace tavorine
