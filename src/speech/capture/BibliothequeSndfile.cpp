/*
 * Binds four libsndfile functions at run time and uses them to write recorded samples to a WAV
 * file. Every access goes through one static instance, which exists even when loading failed, so
 * that the reason can still be asked for. charger filters that instance and gives null unless it
 * is complete.
 */
#include "speech/capture/BibliothequeSndfile.h"

#include <cstring>
#include <vector>

namespace zeltra
{

BibliothequeSndfile::BibliothequeSndfile() : module_("sndfile", 1)
{
    ouvrir_ = module_.fonction<decltype(ouvrir_)>("sf_open");
    ecrire_ = module_.fonction<decltype(ecrire_)>("sf_write_short");
    fermer_ = module_.fonction<decltype(fermer_)>("sf_close");
    texte_erreur_ = module_.fonction<decltype(texte_erreur_)>("sf_strerror");
}

bool BibliothequeSndfile::complete() const
{
    return ouvrir_ && ecrire_ && fermer_ && texte_erreur_;
}

const BibliothequeSndfile& BibliothequeSndfile::unique()
{
    // Loaded once and never unloaded.
    static const BibliothequeSndfile bibliotheque;
    return bibliotheque;
}

const BibliothequeSndfile* BibliothequeSndfile::charger()
{
    return unique().complete() ? &unique() : nullptr;
}

std::string BibliothequeSndfile::raison_absence()
{
    // An opened module means that a function was missing; otherwise the loader's own error
    // explains the absence.
    return unique().module_.ouvert() ? "libsndfile incomplète" : unique().module_.erreur();
}

void BibliothequeSndfile::ecrire_wav(const std::filesystem::path& chemin, std::string_view echantillons) const
{
    SF_INFO format{};
    format.samplerate = 16000;
    format.channels = 1;
    format.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* fichier = ouvrir_(chemin.string().c_str(), SFM_WRITE, &format);
    if (fichier == nullptr)
        throw ErreurWav(texte_erreur_(nullptr));
    // The samples arrive as bytes in the machine's order; copied so that
    // they are aligned for the library.
    std::vector<short> valeurs(echantillons.size() / sizeof(short));
    // The division drops an odd last byte: 32001 bytes give 16000 samples, and 32000 bytes are
    // copied.
    std::memcpy(valeurs.data(), echantillons.data(), valeurs.size() * sizeof(short));
    const sf_count_t ecrits = ecrire_(fichier, valeurs.data(), static_cast<sf_count_t>(valeurs.size()));
    // The text is taken now because it belongs to the open handle, which the next step closes.
    const std::string erreur = ecrits == static_cast<sf_count_t>(valeurs.size()) ? "" : texte_erreur_(fichier);
    // The file is closed even after a short write. A write error takes precedence over a closing
    // error, being the earlier cause.
    if (fermer_(fichier) != 0 && erreur.empty())
        throw ErreurWav(texte_erreur_(nullptr));
    if (!erreur.empty())
        throw ErreurWav(erreur);
}

} // namespace zeltra
