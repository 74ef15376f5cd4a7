#pragma once

#include "business/wagerbook/CWagers.h"

namespace Corbalt::Testing {

// The wager book as the program hands it to the deletes of games, game dates, teams, seasons and
// sports: a test of those deletes owns one and hands it to the objects and screens it drives.
using WagerBookRemover = CWagers::Remover;

} // namespace Corbalt::Testing
