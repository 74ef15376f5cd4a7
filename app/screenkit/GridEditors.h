#pragma once

#include "platform/grid/GridLayout.h"

#include <functional>

namespace Corbalt::Controls {
class Lookup;
}

namespace Corbalt::ScreenKit {

// The project's lookup box as a grid cell's editor (GridEditor::Custom): the column holds the
// chosen row's key, Null when the box matches no row. setUp names the box's table, fields and
// connection, as a screen does for a bound lookup.
Platform::GridCustomEditor LookupCellEditor(std::function<void(Controls::Lookup &)> setUp);

// The date box as a grid cell's editor: the column holds the date, Null when the box is empty.
Platform::GridCustomEditor DateCellEditor();

} // namespace Corbalt::ScreenKit
