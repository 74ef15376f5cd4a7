#pragma once

#include "dbtools/loader/frmLoadCorbalt.h"

namespace Corbalt::Install {

// The installer's splash window: the loader's progress window with "Corbalt" as its title and
// no picture, centred at its design size, showing the database being restored.
class frmSplash final : public Loader::frmLoadCorbalt
{
public:
    explicit frmSplash(QWidget *parent = nullptr);
    // Shows the text and lets the window repaint.
    void SetMessage(const QString &message) { ShowStepMessage(message); }
};

} // namespace Corbalt::Install
