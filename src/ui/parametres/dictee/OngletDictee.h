#pragma once

#include "ui/parametres/ContexteParametres.h"

#include <QWidget>

namespace zeltra
{

// The settings window's Dictation tab: engine, command, microphone, longest
// recording, the readiness line and the voice model download.
class OngletDictee : public QWidget
{
public:
    OngletDictee(QWidget* parent, ContexteParametres contexte);

private:
    ContexteParametres contexte_;
};

} // namespace zeltra
