/*
 * Builds the callback sets with which a grid creates a lookup box or a date box in a cell, fills
 * it and reads it back. The callbacks cast the editor without a check, so a set must be used with
 * widgets that its own create made.
 */
#include "app/screenkit/GridEditors.h"

#include "common/Conversion.h"
#include "common/Variant.h"
#include "controls/datepicker/DatePicker.h"
#include "controls/lookup/Lookup.h"

namespace Corbalt::ScreenKit {

namespace {

// The lookup box's value for "no row", as a bound lookup writes it.
constexpr int kNoRow = -1;

} // namespace

Platform::GridCustomEditor LookupCellEditor(std::function<void(Controls::Lookup &)> setUp)
{
    return {
        .create =
            [setUp = std::move(setUp)](QWidget *parent) {
                auto *box = new Controls::Lookup(parent);
                if (setUp)
                    setUp(*box);
                return box;
            },
        .setValue =
            [](QWidget *editor, const QVariant &value) {
                auto *box = static_cast<Controls::Lookup *>(editor);
                // Null and Empty are caught before the conversion and shown as -1. Reading
                // reverses this: -1 comes back as Null, so a key of -1 cannot be told from no row.
                box->SetValue(Variant::IsNull(value) || Variant::IsEmpty(value) ? kNoRow : Conv::CLng(value));
            },
        .value =
            [](const QWidget *editor) {
                const int key = static_cast<const Controls::Lookup *>(editor)->Value();
                return key == kNoRow ? Variant::Null() : QVariant(key);
            },
    };
}

Platform::GridCustomEditor DateCellEditor()
{
    return {
        .create = [](QWidget *parent) { return static_cast<QWidget *>(new Controls::DatePicker(parent)); },
        .setValue = [](QWidget *editor,
                       const QVariant &value) { static_cast<Controls::DatePicker *>(editor)->SetValue(value); },
        .value = [](const QWidget *editor) { return static_cast<const Controls::DatePicker *>(editor)->Value(); },
    };
}

} // namespace Corbalt::ScreenKit
