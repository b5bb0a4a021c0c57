#pragma once

#include <exception>
#include <functional>
#include <string_view>
#include <utility>

namespace zeltra
{

// Receives a failure that escaped a UI callback or timer body.
using RapportErreur = std::function<void(std::string_view quoi)>;

// Replaces where escaped failures go; by default they are logged at the
// critical level of the "pinola" category as "erreur d'interface".
void definir_rapport_erreur(RapportErreur rapport);

// Reports the failure currently being handled; never throws.
void signaler_erreur_interface() noexcept;

// Runs one UI callback or timer body: a failure is reported and goes no
// further, so a click never brings the interface down.
template <class F> void garde(F&& corps) noexcept
{
    try {
        std::forward<F>(corps)();
    } catch (...) {
        signaler_erreur_interface();
    }
}

} // namespace zeltra
