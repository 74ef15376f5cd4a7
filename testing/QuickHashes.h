#pragma once

#include "business/accounts/PasswordHash.h"

namespace Corbalt::Testing {

// A low hash count for the life of the object: the tests hash many passwords, each slow on
// purpose (and slower still under the sanitizers).
class QuickHashes
{
public:
    QuickHashes() { PasswordHash::SetIterations(1000); }
    ~QuickHashes() { PasswordHash::SetIterations(0); }
    QuickHashes(const QuickHashes &) = delete;
    QuickHashes &operator=(const QuickHashes &) = delete;
};

} // namespace Corbalt::Testing
