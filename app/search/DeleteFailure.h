#pragma once

class QString;

namespace Corbalt {
class CorbaltError;
}

namespace Corbalt::Search {

// A wager delete that did not happen, as the wager screens tell it. A refusal (the write guard's,
// or a delete whose wagers changed since its question) is no fault: it is titled by the delete's
// action and says what it says, with nothing deleted. Any other failure shows in the standard
// error box under the same title, with its number.
void ShowDeleteFailure(const CorbaltError &e);

} // namespace Corbalt::Search
