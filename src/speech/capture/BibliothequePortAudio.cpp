/*
 * Binds the PortAudio functions at run time and hands out one shared table of pointers to them.
 * charger resolves the table on its first call and gives null unless every pointer was found.
 * Callers then hold a Session around their PortAudio calls, which pairs one initialisation with
 * one termination under the table's mutex.
 */
#include "speech/capture/BibliothequePortAudio.h"

namespace zeltra
{

BibliothequePortAudio::BibliothequePortAudio() : module_("portaudio", 2)
{
    initialiser = module_.fonction<decltype(initialiser)>("Pa_Initialize");
    terminer = module_.fonction<decltype(terminer)>("Pa_Terminate");
    texte_erreur = module_.fonction<decltype(texte_erreur)>("Pa_GetErrorText");
    nombre_peripheriques = module_.fonction<decltype(nombre_peripheriques)>("Pa_GetDeviceCount");
    peripherique = module_.fonction<decltype(peripherique)>("Pa_GetDeviceInfo");
    entree_par_defaut = module_.fonction<decltype(entree_par_defaut)>("Pa_GetDefaultInputDevice");
    ouvrir = module_.fonction<decltype(ouvrir)>("Pa_OpenStream");
    demarrer = module_.fonction<decltype(demarrer)>("Pa_StartStream");
    arreter = module_.fonction<decltype(arreter)>("Pa_StopStream");
    interrompre = module_.fonction<decltype(interrompre)>("Pa_AbortStream");
    fermer = module_.fonction<decltype(fermer)>("Pa_CloseStream");
}

bool BibliothequePortAudio::complete() const
{
    // One missing symbol rejects the whole library, so callers need not test each pointer.
    return initialiser && terminer && texte_erreur && nombre_peripheriques && peripherique && entree_par_defaut &&
           ouvrir && demarrer && arreter && interrompre && fermer;
}

const BibliothequePortAudio* BibliothequePortAudio::charger()
{
    // Loaded once: opening the library again would run its start-up again.
    static const BibliothequePortAudio bibliotheque;
    return bibliotheque.complete() ? &bibliotheque : nullptr;
}

std::string BibliothequePortAudio::texte(PaError erreur) const
{
    const char* texte = texte_erreur(erreur);
    return texte != nullptr ? texte : std::to_string(erreur);
}

BibliothequePortAudio::Session::Session(const BibliothequePortAudio& pa) : pa_(pa), erreur_(paNoError)
{
    // Held for the start only, not for the session's life; otherwise an overlapping session would
    // wait for this one to end.
    const std::lock_guard verrou(pa_.debut_fin_);
    erreur_ = pa_.initialiser();
}

BibliothequePortAudio::Session::~Session()
{
    // Pa_Terminate may only answer a successful Pa_Initialize; an extra call could end PortAudio
    // under another open session.
    if (!pret())
        return;
    const std::lock_guard verrou(pa_.debut_fin_);
    pa_.terminer();
}

} // namespace zeltra
