// The shipped message files: the same keys in every language, each text using
// exactly its key's placeholders, and the copy built into the program equal to
// the file.
#include "i18n/Formatage.h"
#include "i18n/Traduction.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace zeltra
{
namespace
{

// Every message key with the placeholders its text must hold.
const std::map<std::string, std::set<std::string>> CLES_ATTENDUES = {
    {"aide.masquer", {}},
    {"aide.micro", {}},
    {"aide.modifier", {}},
    {"aide.parametres", {}},
    {"aide.supprimer", {}},
    {"alerte.fait", {}},
    {"alerte.fait_suivante", {"quand"}},
    {"alerte.manquees", {"n", "quand"}},
    {"alerte.prevu", {"quand"}},
    {"alerte.reporter", {}},
    {"alerte.termine", {}},
    {"app.slogan", {}},
    {"apropos.config", {"chemin"}},
    {"apropos.donnees", {"chemin"}},
    {"apropos.edite", {"editeur"}},
    {"apropos.lien_echec", {"url"}},
    {"apropos.liens", {}},
    {"apropos.page", {}},
    {"apropos.site", {}},
    {"cli.aide.afficher", {}},
    {"cli.aide.aide", {}},
    {"cli.aide.arguments", {}},
    {"cli.aide.autostart", {}},
    {"cli.aide.chemins", {}},
    {"cli.aide.dans", {}},
    {"cli.aide.etat", {}},
    {"cli.aide.export", {}},
    {"cli.aide.export_chemin", {}},
    {"cli.aide.ia_locale", {}},
    {"cli.aide.id", {}},
    {"cli.aide.import", {}},
    {"cli.aide.import_chemin", {}},
    {"cli.aide.liens", {"editeur"}},
    {"cli.aide.liste", {}},
    {"cli.aide.masquer", {}},
    {"cli.aide.niveau", {}},
    {"cli.aide.repete", {}},
    {"cli.aide.note", {}},
    {"cli.aide.option_badge", {}},
    {"cli.aide.options", {}},
    {"cli.aide.requis", {}},
    {"cli.aide.run", {}},
    {"cli.aide.sauvegarde", {}},
    {"cli.aide.sous_commande", {}},
    {"cli.aide.sous_commandes", {}},
    {"cli.aide.supprimer", {}},
    {"cli.aide.sync", {}},
    {"cli.aide.terminer", {}},
    {"cli.aide.texte", {}},
    {"cli.aide.titre", {"titre"}},
    {"cli.aide.usage", {}},
    {"cli.aide.version", {}},
    {"cli.autostart", {"etat"}},
    {"cli.autostart_active", {}},
    {"cli.autostart_desactive", {}},
    {"cli.chemin.config", {}},
    {"cli.chemin.donnees", {}},
    {"cli.chemin.journal", {}},
    {"cli.demande", {}},
    {"cli.err.affichage", {"app", "raison"}},
    {"cli.err.ecran_injoignable", {"ecran"}},
    {"cli.err.sans_affichage", {}},
    {"cli.err.bureau", {"chemin", "raison"}},
    {"cli.err.delai", {"texte"}},
    {"cli.err.export", {"chemin", "raison"}},
    {"cli.err.export_dossier", {"chemin"}},
    {"cli.err.import", {"chemin", "raison"}},
    {"cli.err.import_dossier", {}},
    {"cli.err.import_illisible", {}},
    {"cli.err.import_json", {"octet"}},
    {"cli.err.sauvegarde", {"chemin", "raison"}},
    {"cli.exporte", {"chemin"}},
    {"cli.illisible.cause", {}},
    {"cli.illisible.conseil", {"app"}},
    {"cli.illisible.titre", {"app"}},
    {"cli.importes", {"n"}},
    {"cli.inconnu", {"id"}},
    {"cli.sans_heure", {}},
    {"cli.sauvegarde", {"chemin"}},
    {"cli.supprime", {"id", "texte"}},
    {"cli.usage.autre", {"detail"}},
    {"cli.usage.inattendu", {"arguments"}},
    {"cli.usage.invalide", {"nom", "valeur"}},
    {"cli.usage.requis", {"nom"}},
    {"cli.usage.valeur", {"nom"}},
    {"dictee.absent", {}},
    {"dictee.aucun_micro", {}},
    {"dictee.audio_absent", {}},
    {"dictee.commande", {}},
    {"dictee.commande_label", {}},
    {"dictee.duree", {}},
    {"dictee.err.aucun", {}},
    {"dictee.err.enregistreur", {}},
    {"dictee.err.externe", {"raison"}},
    {"dictee.err.externe2", {}},
    {"dictee.err.lancement", {"raison"}},
    {"dictee.err.micro", {"raison"}},
    {"dictee.err.modele", {"chemin"}},
    {"dictee.err.moteur", {}},
    {"dictee.err.non_installee", {}},
    {"dictee.err.portaudio", {}},
    {"dictee.err.vosk", {}},
    {"dictee.etat", {"audio", "etat", "moteur"}},
    {"dictee.info", {}},
    {"dictee.micro", {}},
    {"dictee.micro_defaut", {}},
    {"dictee.micros", {"n"}},
    {"dictee.moteur_commande", {}},
    {"dictee.pret", {}},
    {"dictee.secondes", {}},
    {"dictee.telecharger", {}},
    {"dictee.verifier", {}},
    {"dictee.vosk", {}},
    {"dictee.whisper", {}},
    {"erreur.tick", {"raison"}},
    {"err.format_export", {}},
    {"err.nature", {}},
    {"err.niveau", {}},
    {"err.rappel_inconnu", {"id"}},
    {"err.recurrence_frequente", {}},
    {"err.recurrence_illisible", {"regle"}},
    {"err.recurrence_jamais", {"regle"}},
    {"err.recurrence_limites", {"regle"}},
    {"err.recurrence_sans_echeance", {}},
    {"err.report", {}},
    {"err.source", {}},
    {"err.statut", {}},
    {"err.texte_vide", {}},
    {"http.delai", {}},
    {"http.detail", {"detail", "echec"}},
    {"http.entree_sortie", {}},
    {"http.err.client_absent", {"raison"}},
    {"http.err.incomplet", {"annonce", "recus"}},
    {"http.err.redirection_refusee", {"cible"}},
    {"http.err.redirections", {}},
    {"http.err.sans_donnees", {"ms"}},
    {"http.err.trop_long", {"annonce"}},
    {"http.injoignable", {}},
    {"http.statut", {"code"}},
    {"ia.anthropic", {}},
    {"ia.anthropic_aide", {"app"}},
    {"ia.aucune", {}},
    {"ia.aucune_aide", {"app"}},
    {"ia.cle", {}},
    {"ia.cle_absente", {}},
    {"ia.cle_enregistree", {"masque"}},
    {"ia.cle_facultative", {}},
    {"ia.cle_longueur", {"n"}},
    {"ia.coffre", {"coffre"}},
    {"ia.coffre_fichiers", {}},
    {"ia.coffre_repli", {}},
    {"ia.coffre_systeme", {"fournisseur"}},
    {"ia.coffre_windows", {}},
    {"ia.custom", {}},
    {"ia.custom_aide", {"app"}},
    {"ia.enregistre", {}},
    {"ia.erreur_inattendue", {"type"}},
    {"ia.locale", {}},
    {"ia.locale_aide", {"app"}},
    {"ia.modele", {}},
    {"ia.openai", {}},
    {"ia.openai_aide", {}},
    {"ia.ordre", {"chaine"}},
    {"ia.principal", {}},
    {"ia.secours", {}},
    {"ia.secours_aide", {}},
    {"ia.test.anthropic_cle", {}},
    {"ia.test.anthropic_droit", {}},
    {"ia.test.anthropic_http", {"code"}},
    {"ia.test.anthropic_inaccessible", {"raison"}},
    {"ia.test.anthropic_invalide", {}},
    {"ia.test.anthropic_modele", {"modele"}},
    {"ia.test.anthropic_ok", {"modele"}},
    {"ia.test.aucune", {"app"}},
    {"ia.test.cle_refusee", {}},
    {"ia.test.http", {"code"}},
    {"ia.test.inaccessible", {"raison", "url"}},
    {"ia.test.modele_absent", {"liste", "modele"}},
    {"ia.test.ok", {"modele", "n"}},
    {"ia.test.pas_api", {}},
    {"ia.test.url", {}},
    {"ia.test_en_cours", {}},
    {"ia.tester", {}},
    {"ia.url", {}},
    {"ialoc.disque", {"disque"}},
    {"ialoc.echec", {"raison"}},
    {"ialoc.err.empreinte_modele", {}},
    {"ialoc.err.empreinte_moteur", {}},
    {"ialoc.err.serveur_absent", {}},
    {"ialoc.etape", {"etape", "lu", "total"}},
    {"ialoc.etat", {"etat", "titre"}},
    {"ialoc.installee", {}},
    {"ialoc.installer", {}},
    {"ialoc.installer_btn", {"taille"}},
    {"ialoc.intro", {}},
    {"ialoc.licence", {"licence", "moteur"}},
    {"ialoc.modele", {"modele"}},
    {"ialoc.non_installee", {}},
    {"ialoc.plus_tard", {}},
    {"ialoc.ram", {"ram"}},
    {"ialoc.source", {"source"}},
    {"ialoc.supprimer", {}},
    {"ialoc.taille_disque", {}},
    {"ialoc.taille_ram", {}},
    {"ialoc.taille_totale", {}},
    {"ialoc.telechargement", {"taille"}},
    {"ialoc.titre", {}},
    {"liste.a_venir", {}},
    {"liste.maintenant", {}},
    {"liste.notes", {}},
    {"liste.precedents", {"n"}},
    {"liste.supprime", {}},
    {"liste.supprimer_confirmer", {}},
    {"liste.reste_apres", {"reste"}},
    {"liste.reste_avant", {"reste"}},
    {"liste.suivants", {"n"}},
    {"liste.vide", {"app"}},
    {"memo.a_heure", {"heure"}},
    {"memo.forme_heure", {"heure", "minute"}},
    {"memo.cree_note", {"texte"}},
    {"memo.cree_rappel", {"quand", "texte"}},
    {"memo.cree_repete", {"regle", "texte"}},
    {"memo.placeholder", {}},
    {"memo.question", {}},
    {"memo.valider", {}},
    {"memo.vide", {}},
    {"micro.echec", {}},
    {"micro.ecoute", {}},
    {"micro.non_installee", {}},
    {"micro.rien", {}},
    {"micro.transcription", {}},
    {"modele.annuler", {}},
    {"modele.echec", {"raison"}},
    {"modele.en_cours", {}},
    {"modele.err.annule", {}},
    {"modele.err.archive", {}},
    {"modele.err.empreinte", {}},
    {"modele.err.extraction", {}},
    {"modele.fenetre", {"app"}},
    {"modele.progression", {"lu", "total"}},
    {"modele.question", {"taille"}},
    {"modele.titre", {"app"}},
    {"modif.annuler", {}},
    {"modif.en_cours", {}},
    {"modif.enregistrer", {}},
    {"mois.1", {}},
    {"mois.2", {}},
    {"mois.3", {}},
    {"mois.4", {}},
    {"mois.5", {}},
    {"mois.6", {}},
    {"mois.7", {}},
    {"mois.8", {}},
    {"mois.9", {}},
    {"mois.10", {}},
    {"mois.11", {}},
    {"mois.12", {}},
    {"onb.bienvenue", {}},
    {"onb.demarrage", {}},
    {"onb.demarrage_titre", {}},
    {"onb.fin", {}},
    {"onb.fin_info", {}},
    {"onb.ia", {}},
    {"onb.ia_anthropic", {}},
    {"onb.ia_aucune", {}},
    {"onb.ia_autre", {}},
    {"onb.ia_info", {}},
    {"onb.ia_locale", {}},
    {"onb.ia_openai", {}},
    {"onb.langue", {}},
    {"onb.precedent", {}},
    {"onb.suivant", {}},
    {"onb.terminer", {}},
    {"onb.titre", {}},
    {"onb.voix", {}},
    {"onb.voix_info", {"taille"}},
    {"onb.voix_oui", {}},
    {"onb.voix_plus_tard", {}},
    {"param.apropos", {}},
    {"param.autostart", {"app"}},
    {"param.dictee", {}},
    {"param.enregistre", {}},
    {"param.enregistrer", {}},
    {"param.general", {}},
    {"param.ia", {}},
    {"param.langue", {}},
    {"param.langue_info", {}},
    {"param.masquer_info", {}},
    {"param.minutes", {}},
    {"param.notification", {}},
    {"param.quitter_app", {}},
    {"param.reapparition", {}},
    {"param.son", {}},
    {"param.titre", {"app"}},
    {"quand.aujourdhui", {"heure"}},
    {"quand.date", {"heure", "jour", "mois"}},
    {"quand.demain", {"heure"}},
    {"quand.sans", {}},
    {"rec.a_heure", {"heure", "regle"}},
    {"rec.a_une_heure", {"heure", "regle"}},
    {"rec.annee_le", {"date"}},
    {"rec.autre", {}},
    {"rec.chaque_annee", {}},
    {"rec.chaque_heure", {}},
    {"rec.chaque_jour", {}},
    {"rec.chaque_mois", {}},
    {"rec.chaque_semaine", {}},
    {"rec.date", {"jour", "mois"}},
    {"rec.en_semaine", {}},
    {"rec.et", {}},
    {"rec.fois", {"n", "regle"}},
    {"rec.jour.FR", {}},
    {"rec.jour.MO", {}},
    {"rec.jour.SA", {}},
    {"rec.jour.SU", {}},
    {"rec.jour.TH", {}},
    {"rec.jour.TU", {}},
    {"rec.jour.WE", {}},
    {"rec.jours", {"jours"}},
    {"rec.jours.FR", {}},
    {"rec.jours.MO", {}},
    {"rec.jours.SA", {}},
    {"rec.jours.SU", {}},
    {"rec.jours.TH", {}},
    {"rec.jours.TU", {}},
    {"rec.jours.WE", {}},
    {"rec.jusqu_au", {"date", "regle"}},
    {"rec.mois_le", {"jour"}},
    {"rec.mois_rang", {"jour", "rang"}},
    {"rec.n_mois_le", {"jour", "n"}},
    {"rec.quantieme", {"n"}},
    {"rec.quantieme.1", {"n"}},
    {"rec.quantieme.2", {"n"}},
    {"rec.quantieme.3", {"n"}},
    {"rec.quantieme.premier", {"n"}},
    {"rec.rang.1", {}},
    {"rec.rang.2", {}},
    {"rec.rang.3", {}},
    {"rec.rang.4", {}},
    {"rec.rang.dernier", {}},
    {"rec.semaines_jours", {"jours", "n"}},
    {"rec.tous_les_n_ans", {"n"}},
    {"rec.tous_les_n_jours", {"n"}},
    {"rec.tous_les_n_mois", {"n"}},
    {"rec.toutes_les_n_heures", {"n"}},
    {"rec.toutes_les_n_semaines", {"n"}},
    {"rec.un_sur_deux", {"jours"}},
    {"report.5", {}},
    {"report.10", {}},
    {"report.30", {}},
    {"report.60", {}},
    {"report.annuler", {}},
    {"report.choisir", {}},
    {"report.fait", {"quand"}},
    {"report.heure", {}},
    {"report.heure_invalide", {}},
    {"report.ok", {}},
    {"report.titre", {}},
    {"tray.afficher", {}},
    {"tray.apropos", {}},
    {"tray.masquer", {}},
    {"tray.nouveau", {}},
    {"tray.parametres", {}},
    {"tray.quitter", {}},
    {"tray.site", {}},
};

// Reads one language's JSON straight from the message folder, without going through the program's
// own loader, so the tests below have something independent to compare with. Problems are recorded
// with EXPECT because the ASSERT macros return without a value and cannot be used in a function
// that returns a table. A file that cannot be opened or parsed therefore comes back as an empty
// table, with the failures already reported.
TableMessages lire_fichier(const std::string& code)
{
    // ZM_DOSSIER_MESSAGES has to be supplied as a string literal when this test is compiled. With
    // the code "fr" the path ends in "/fr.json". Binary mode passes the bytes to the parser
    // without newline translation.
    std::ifstream fichier(std::string(ZM_DOSSIER_MESSAGES) + "/" + code + ".json", std::ios::binary);
    EXPECT_TRUE(fichier) << code << ".json cannot be opened";
    // The last argument turns exceptions off: on a syntax error the parser returns a discarded
    // value instead of throwing. Such a value is not an object, so the next check catches
    // malformed JSON as well as a file holding an array or a lone string. Text left after the
    // closing brace is a syntax error too.
    const auto json = nlohmann::json::parse(fichier, nullptr, false);
    EXPECT_TRUE(json.is_object()) << code << ".json is not one JSON object";
    TableMessages table;
    // EXPECT does not stop the function, so this return is needed to keep other values out of the
    // loop. An array, for example, would be walked with its positions "0", "1" and so on as keys.
    if (!json.is_object())
        return table;
    // The files are flat: a dotted key such as "rec.jour.MO" is one name, not a path through
    // nested objects, and a nested object would be reported here as not a text. A key written
    // twice in the file arrives once, because the parsed object holds a single value per key.
    for (const auto& [cle, valeur] : json.items()) {
        EXPECT_TRUE(valeur.is_string()) << code << ": " << cle << " is not a text";
        // Asking for a string from any other JSON type throws, so a wrong entry is reported and
        // left out of the table. Its key then also shows up as missing in the key test, if it is
        // an expected one.
        if (valeur.is_string())
            table.emplace(cle, valeur.get<std::string>());
    }
    return table;
}

// The languages come from the program's own list, LANGUES, so a language added there is tested
// without touching this file, and fails until its JSON file exists with the full set of keys.
std::vector<std::string> codes()
{
    std::vector<std::string> liste;
    for (const auto& langue : LANGUES)
        liste.emplace_back(langue.code);
    return liste;
}

// The parameter is a language code, and each test below runs once per code. The fixture holds no
// state: every test reads the file again, so none depends on another having run first.
class FichierMessages : public ::testing::TestWithParam<std::string>
{
};

// Guards the table above against accidental edits. A std::map silently keeps one entry when its
// initializer repeats a key, so a new line that duplicates an existing key leaves the count
// unchanged. Adding or removing a key means changing the number here, and the test's name with it.
TEST(ListeDesCles, CompteLes365ClesDuProduit)
{
    EXPECT_EQ(CLES_ATTENDUES.size(), 365u);
}

// Compares the two key sets in both directions, since either loop alone would let one kind of
// difference through. The first finds keys a translation lacks, the second finds keys that were
// misspelt, or removed from the table but left in a file. A misspelt key is thus reported twice,
// once as missing and once as unexpected.
TEST_P(FichierMessages, PorteExactementLesClesAttendues)
{
    const auto table = lire_fichier(GetParam());
    // Each key gets its own non-fatal check, so a single run lists everything that is missing and
    // not just the first gap.
    for (const auto& [cle, _] : CLES_ATTENDUES)
        EXPECT_TRUE(table.contains(cle)) << "missing in " << GetParam() << ": " << cle;
    for (const auto& [cle, _] : table)
        EXPECT_TRUE(CLES_ATTENDUES.contains(cle)) << "unexpected in " << GetParam() << ": " << cle;
}

// Checks each text against the placeholder set of its key, in two steps for keys that have
// parameters: formatting must succeed, which rules out unknown names and stray braces, and then
// each expected name must have left its mark in the result, which rules out forgotten ones.
TEST_P(FichierMessages, ChaqueTexteUtiliseExactementLesParametresDeSaCle)
{
    // The loop may run directly over the returned table because the call itself is the range
    // expression, which keeps the temporary alive until the loop ends.
    for (const auto& [cle, texte] : lire_fichier(GetParam())) {
        const auto attendus = CLES_ATTENDUES.find(cle);
        // Without an entry there is no placeholder set to compare with. The key test already
        // reports such a key, so it is passed over here.
        if (attendus == CLES_ATTENDUES.end())
            continue;
        // True for an empty text as well as one made of spaces, tabs or line feeds, since in both
        // cases no other character is found. It applies to keys with and without parameters.
        EXPECT_NE(texte.find_first_not_of(" \t\n"), std::string::npos) << GetParam() << ": " << cle << " is blank";
        if (attendus->second.empty()) {
            // Shown without parameters, so braces would appear as typed.
            EXPECT_EQ(texte.find_first_of("{}"), std::string::npos) << GetParam() << ": " << cle << ": " << texte;
            // These texts never go through formater_message, so even doubled braces, which the
            // formatter would reduce to one, are refused for them.
            continue;
        }
        std::vector<ParametreMessage> parametres;
        // Each parameter's value is its own name between angle brackets, which makes it
        // recognisable in the output. For "alerte.manquees" the values are "<n>" and "<quand>", so
        // a text like "{n} / {quand}" becomes "<n> / <quand>".
        for (const auto& nom : attendus->second)
            parametres.emplace_back(nom, "<" + nom + ">");
        // The result is empty when the text names a placeholder that was not supplied or has
        // unbalanced braces. Parameters the text does not use are ignored without an error, which
        // is why success here is not enough and the loop below is needed.
        const auto formate = formater_message(texte, parametres);
        // Fatal, unlike the other checks, because the lines below dereference the optional. A
        // failure ends the test for this language, so the keys after this one are not examined
        // until the text is corrected.
        ASSERT_TRUE(formate) << GetParam() << ": " << cle
                             << " names another placeholder or has a stray brace: " << texte;
        // Looks for the marks left by the substitution. A text with "{{n}}" formats without error
        // but yields "{n}", which does not contain "<n>", so it fails here. Using the same
        // placeholder twice is accepted.
        for (const auto& nom : attendus->second)
            EXPECT_NE(formate->find("<" + nom + ">"), std::string::npos)
                << GetParam() << ": " << cle << " does not use {" << nom << "}: " << texte;
    }
}

// Compares the table the program loads with the one read from disk. Keys and texts have to match
// exactly, while the spacing and the order of entries in the JSON do not count. A mismatch can
// mean that a file was edited and the program was not rebuilt with it.
TEST_P(FichierMessages, LaCopieIntegreeAuProgrammeEstLeFichier)
{
    EXPECT_EQ(*charger(GetParam()), lire_fichier(GetParam()));
}

// The last argument names each run after its language code, for example
// "Langues/FichierMessages.PorteExactementLesClesAttendues/fr", instead of a bare index.
// GoogleTest requires these names to be unique and made of letters, digits and underscores, so a
// code with a hyphen would need converting here.
INSTANTIATE_TEST_SUITE_P(Langues, FichierMessages, ::testing::ValuesIn(codes()),
                         [](const auto& info) { return info.param; });

} // namespace
} // namespace zeltra
