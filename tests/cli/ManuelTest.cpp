// The manual page and the shell completion against the built command line:
// every command, option and fixed value that `--help` tells is named in the
// page and in both completions, and bash really completes them.
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{

// ZM_PARTAGE comes from the build and is the root under which the tests expect man/ and
// completion/. The tests read those files from there, not from an installed copy.
const fs::path PARTAGE = ZM_PARTAGE;

using Mots = std::set<std::string>;

// Standard output and standard error are kept apart so that a test can demand that a command
// succeeds and also stays silent on errors.
struct Sortie {
    int statut;
    std::string texte;
    std::string erreurs;
};

// Quotes one word for the shell. Inside single quotes nothing can be escaped, so an apostrophe
// closes the quote, adds an escaped one and opens it again: l'an becomes 'l'\''an'. An empty word
// becomes '', which still counts as an argument; completer() needs that for an empty word under
// the cursor.
std::string entre_apostrophes(const std::string& mot)
{
    std::string texte = "'";
    for (const char c : mot)
        texte += c == '\'' ? std::string{"'\\''"} : std::string{c};
    return texte + "'";
}

// Runs a shell command line and waits for its end. popen gives back standard output alone, so
// standard error goes through a file in a temporary directory. The redirection is appended to the
// text, so in a pipeline or a list it would cover the last command only.
Sortie lancer(const std::string& commande)
{
    const zeltra::test::RepertoireTemporaire dossier;
    const auto erreurs = dossier / "erreurs";
    FILE* flux = ::popen((commande + " 2>" + entre_apostrophes(erreurs.string())).c_str(), "r");
    std::string texte;
    std::array<char, 512> tampon{};
    // fgets takes at most 511 characters at a time; a longer line is put together over several
    // passes.
    while (std::fgets(tampon.data(), tampon.size(), flux) != nullptr)
        texte += tampon.data();
    // pclose waits for the command to end, so the error file is complete before it is read below.
    // It returns a wait status, from which WEXITSTATUS takes the exit code.
    const int statut = ::pclose(flux);
    return {WEXITSTATUS(statut), texte, zeltra::test::lire_fichier(erreurs)};
}

std::string executable()
{
    const char* exe = std::getenv("ZM_EXECUTABLE");
    // A std::string must not be built from a null pointer, so a missing variable ends the test
    // with a readable message.
    if (exe == nullptr)
        throw std::runtime_error("ZM_EXECUTABLE is not set");
    return exe;
}

// The page is written in English, and so is the help read here, whatever
// the language of the machine running the test.
Sortie zm(const std::string& arguments)
{
    // The arguments are not quoted: the shell splits them, so "note appeler Jean dans 10 min"
    // reaches the program as six words. A caller with special characters must quote them itself.
    return lancer("env -u LC_ALL -u LC_MESSAGES -u LANG LANGUAGE=en " + entre_apostrophes(executable()) + " " +
                  arguments);
}

// One command as its help tells it.
struct Commande {
    Mots options;                      // "-h", "--help", "--dans"…
    // An option without fixed values has no entry here, so loops over this map meet no empty set.
    std::map<std::string, Mots> choix; // option → its fixed values
    std::vector<Mots> positionnels;    // each positional's fixed values, empty when free
};

// "--niveau TEXT:{normal,important,urgent}" → the values between braces.
Mots valeurs_fixes(const std::string& ligne)
{
    // An empty result means that any value is accepted. In "x:{a,b}" the colon is at 1 and the
    // closing brace at 6, so the text starts at 3 and is 6 - 1 - 2 = 3 characters long: "a,b".
    Mots valeurs;
    const auto debut = ligne.find(":{");
    if (debut == std::string::npos)
        return valeurs;
    std::istringstream liste(ligne.substr(debut + 2, ligne.find('}', debut) - debut - 2));
    for (std::string valeur; std::getline(liste, valeur, ',');)
        valeurs.insert(valeur);
    return valeurs;
}

// The grammar of the built command line, read from its help texts.
struct Grammaire {
    std::map<std::string, Commande> commandes;

    // A constructor cannot use gtest's ASSERT macros, so a failing help is only recorded and the
    // map stays short or empty. The first test checks its size for that reason.
    Grammaire()
    {
        const auto aide = zm("--help");
        EXPECT_EQ(aide.statut, 0) << aide.erreurs;
        std::istringstream lignes(aide.texte);
        bool dans_la_liste = false;
        for (std::string ligne; std::getline(lignes, ligne);) {
            if (ligne.starts_with("Subcommands:"))
                dans_la_liste = true;
            else if (dans_la_liste && ligne.starts_with("  ") && ligne[2] != ' ')
                commandes[ligne.substr(2, ligne.find(' ', 2) - 2)] = lire(ligne.substr(2, ligne.find(' ', 2) - 2));
        }
    }

    // Starts the program again for this command's own help and sorts each entry by the heading
    // above it. Entries under headings other than "Options:" and "Positionals:" are ignored.
    static Commande lire(const std::string& nom)
    {
        Commande commande;
        const auto aide = zm(nom + " --help");
        EXPECT_EQ(aide.statut, 0) << nom << aide.erreurs;
        std::istringstream lignes(aide.texte);
        std::string section;
        for (std::string ligne; std::getline(lignes, ligne);) {
            // A heading starts at the margin and ends with a colon. It stays in force until the
            // next one.
            if (!ligne.empty() && ligne.back() == ':' && ligne[0] != ' ')
                section = ligne;
            if (!ligne.starts_with("  ") || ligne[2] == ' ')
                continue;
            const std::string premier = ligne.substr(2, ligne.find(' ', 2) - 2);
            if (section == "Options:") {
                // The first word holds all spellings of an option, as in "-h,--help". Each
                // spelling is stored by itself and gets the same fixed values, so the tests try
                // every one of them.
                std::istringstream noms(premier);
                for (std::string option; std::getline(noms, option, ',');) {
                    commande.options.insert(option);
                    if (const auto valeurs = valeurs_fixes(ligne); !valeurs.empty())
                        commande.choix[option] = valeurs;
                }
            } else if (section == "Positionals:") {
                // Pushed even when the set is empty, so that an index in the vector remains the
                // position on the command line.
                commande.positionnels.push_back(valeurs_fixes(ligne));
            }
        }
        return commande;
    }

    Mots noms() const
    {
        Mots tous;
        for (const auto& [nom, commande] : commandes)
            tous.insert(nom);
        return tous;
    }
};

const Grammaire& grammaire()
{
    // Built on the first call and shared by the tests of this process, since building it starts
    // the program once for the general help and once more per command.
    static const Grammaire g;
    return g;
}

// The page as a reader sees its words: roff's escaped minus is a hyphen.
std::string page_en_clair()
{
    std::string texte = zeltra::test::lire_fichier(PARTAGE / "man/zeltra-memo.1");
    // The search resumes at the hyphen just written, which cannot match again, so "\-\-dans"
    // becomes "--dans" in two passes.
    for (std::size_t i = 0; (i = texte.find("\\-", i)) != std::string::npos;)
        texte.replace(i, 2, "-");
    return texte;
}

// The commands the page describes: the first word of each item of its
// COMMANDS section.
Mots commandes_du_manuel(const std::string& page)
{
    Mots noms;
    std::istringstream lignes(page);
    std::string section;
    bool item = false;
    for (std::string ligne; std::getline(lignes, ligne);) {
        if (ligne.starts_with(".SH "))
            section = ligne.substr(4);
        else if (ligne == ".TP")
            item = true;
        else if (item) {
            // Only the line right after .TP is the item's title; clearing the flag keeps the
            // description lines from being read as names.
            item = false;
            if (section != "COMMANDS" || !ligne.starts_with(".B"))
                continue;
            // A title may be quoted to hold several words: from .B "note texte" the quote is
            // dropped, and the cut at the first space or quote leaves note.
            std::string nom = ligne.substr(ligne.find(' ') + 1);
            if (nom.starts_with('"'))
                nom.erase(0, 1);
            // Items of an item (a command's options) are not commands.
            if (!nom.starts_with('-'))
                noms.insert(nom.substr(0, nom.find_first_of(" \"")));
        }
    }
    return noms;
}

// What bash's completion of zeltra-memo offers for the words typed so far,
// the last being the one under the cursor.
Mots completer(const std::vector<std::string>& mots)
{
    // After -c, bash puts the script's path in $0 and the typed words in "$@". The cursor is on
    // the last word: with zeltra-memo and an empty word, $# is 2 and COMP_CWORD is 1. The startup
    // files are skipped so that the user's own settings cannot change the result.
    std::string commande = "bash --norc --noprofile -c "
                           "'source \"$0\" && COMP_WORDS=(\"$@\") && COMP_CWORD=$(($# - 1)) && _zeltra_memo && "
                           "printf \"%s\\n\" \"${COMPREPLY[@]}\"' ";
    commande += entre_apostrophes((PARTAGE / "completion/zeltra-memo.bash").string());
    for (const auto& mot : mots)
        commande += " " + entre_apostrophes(mot);
    const auto sortie = lancer(commande);
    EXPECT_EQ(sortie.statut, 0) << sortie.erreurs;
    EXPECT_EQ(sortie.erreurs, "");
    Mots offerts;
    std::istringstream lignes(sortie.texte);
    for (std::string ligne; std::getline(lignes, ligne);)
        if (!ligne.empty())
            offerts.insert(ligne);
    return offerts;
}

// The first set is taken by value, so the caller's set is left unchanged.
Mots avec(Mots mots, const Mots& autres)
{
    mots.insert(autres.begin(), autres.end());
    return mots;
}

} // namespace

TEST(Manuel, NommeChaqueCommandeOptionEtValeurDeLaLigneDeCommande)
{
    const auto& g = grammaire();
    // Without this, a help text that could not be read would give an empty grammar and the loops
    // below would pass without checking anything.
    ASSERT_GE(g.commandes.size(), 16u);
    const auto page = page_en_clair();
    // Equality works both ways: a command missing from the page fails, and so does one the page
    // describes but the program no longer has.
    EXPECT_EQ(commandes_du_manuel(page), g.noms());
    for (const auto& [nom, commande] : g.commandes) {
        SCOPED_TRACE(nom);
        // Each command in the synopsis too.
        const auto synopsis =
            page.substr(page.find(".SH SYNOPSIS"), page.find(".SH DESCRIPTION") - page.find(".SH SYNOPSIS"));
        EXPECT_NE(synopsis.find(nom), std::string::npos);
        for (const auto& option : commande.options)
            EXPECT_NE(page.find(option), std::string::npos) << option;
        for (const auto& [option, valeurs] : commande.choix)
            for (const auto& valeur : valeurs)
                EXPECT_NE(page.find(valeur), std::string::npos) << option << " " << valeur;
        for (const auto& valeurs : commande.positionnels)
            for (const auto& valeur : valeurs)
                EXPECT_NE(page.find(valeur), std::string::npos) << valeur;
    }
    // Every status the command line returns.
    const auto statuts =
        page.substr(page.find(".SH EXIT STATUS"), page.find(".SH FILES") - page.find(".SH EXIT STATUS"));
    // The line end in each searched text keeps ".B 1" from being satisfied by a longer number such
    // as ".B 10".
    for (const char* statut : {".B 0\n", ".B 1\n", ".B 2\n", ".B 4\n"})
        EXPECT_NE(statuts.find(statut), std::string::npos) << statut;
}

TEST(Manuel, SeFormateSansAvertissement)
{
    const auto page = entre_apostrophes((PARTAGE / "man/zeltra-memo.1").string());
    // The fixed width makes the layout independent of the terminal, and -l formats this very file
    // instead of looking up an installed page.
    const auto man = lancer("MANWIDTH=80 man --warnings -l " + page);
    EXPECT_EQ(man.statut, 0);
    EXPECT_EQ(man.erreurs, "");
    EXPECT_NE(man.texte.find("EXIT STATUS"), std::string::npos);
    // -ww turns on all of groff's warnings and -z drops the formatted page, leaving only the
    // diagnostics.
    const auto groff = lancer("groff -ww -z -man " + page);
    EXPECT_EQ(groff.statut, 0);
    EXPECT_EQ(groff.erreurs, "");
}

TEST(Completion, CompleteLesCommandesLeursOptionsEtLeursValeurs)
{
    const auto& g = grammaire();
    const auto commandes = g.noms();
    EXPECT_EQ(completer({"zeltra-memo", ""}), avec(commandes, {"-h", "--help"}));
    for (const auto& [nom, commande] : g.commandes) {
        SCOPED_TRACE(nom);
        // Two letters are enough to find it among the others.
        EXPECT_TRUE(completer({"zeltra-memo", nom.substr(0, 2)}).contains(nom));
        EXPECT_EQ(completer({"zeltra-memo", nom, "-"}), commande.options);
        for (const auto& [option, valeurs] : commande.choix) {
            EXPECT_EQ(completer({"zeltra-memo", nom, option, ""}), valeurs) << option;
            // --niveau=… reaches the function as three words.
            EXPECT_EQ(completer({"zeltra-memo", nom, option, "="}), valeurs) << option;
            // The set is sorted, so among normal, important and urgent this is important. Typed as
            // "importan", it must be completed to that single value.
            const auto& premiere = *valeurs.begin();
            EXPECT_EQ(completer({"zeltra-memo", nom, option, "=", premiere.substr(0, premiere.size() - 1)}),
                      Mots{premiere})
                << option;
            // A value given, the command's free words follow: no value offered.
            if (nom == "note") {
                EXPECT_EQ(completer({"zeltra-memo", nom, option, premiere, "appeler", "-"}), commande.options);
            }
        }
        // The emptiness test comes first because front() on an empty vector is undefined. A free
        // first positional has no list to compare with and is skipped.
        if (!commande.positionnels.empty() && !commande.positionnels.front().empty()) {
            const auto& valeurs = commande.positionnels.front();
            EXPECT_EQ(completer({"zeltra-memo", nom, ""}), valeurs);
            // Its one positional given, nothing more is offered.
            EXPECT_EQ(completer({"zeltra-memo", nom, *valeurs.begin(), ""}), Mots{});
        }
    }
}

TEST(Completion, CompleteLesFichiersEtLesIdentifiantsDesRappels)
{
    const zeltra::test::RepertoireTemporaire dossier;
    std::ofstream(dossier / "rappels.json") << "{}";
    for (const char* commande : {"export", "import"})
        EXPECT_EQ(completer({"zeltra-memo", commande, (dossier / "rap").string()}),
                  Mots{(dossier / "rappels.json").string()})
            << commande;

    // A real reminder is needed, because its identifier is known only from the first word the
    // program prints.
    const auto cree = zm("note appeler Jean dans 10 min");
    ASSERT_EQ(cree.statut, 0) << cree.erreurs;
    const auto id = cree.texte.substr(0, cree.texte.find(' '));
    for (const char* commande : {"terminer", "supprimer"}) {
        // Word zero is the path of the built program here, not the bare name. Only membership is
        // checked, as the store may hold other reminders.
        EXPECT_TRUE(completer({executable(), commande, ""}).contains(id)) << commande;
        EXPECT_EQ(completer({executable(), commande, id.substr(0, 6)}), Mots{id}) << commande;
    }
}

TEST(Completion, LaCompletionZshNommeChaqueCommandeOptionEtValeur)
{
    const auto zsh = zeltra::test::lire_fichier(PARTAGE / "completion/_zeltra-memo");
    // zsh's completion system recognises a completion file by this tag on its first line. The
    // script is only read as text here, not run.
    ASSERT_TRUE(zsh.starts_with("#compdef zeltra-memo\n"));
    for (const auto& [nom, commande] : grammaire().commandes) {
        SCOPED_TRACE(nom);
        // An entry is written as a name, a colon and a description, in either kind of quotes. The
        // opening quote and the colon make the whole name match, not a part of a longer one.
        EXPECT_TRUE(zsh.find("'" + nom + ":") != std::string::npos || zsh.find('"' + nom + ":") != std::string::npos);
        for (const auto& option : commande.options)
            EXPECT_NE(zsh.find(option), std::string::npos) << option;
        for (const auto& [option, valeurs] : commande.choix)
            for (const auto& valeur : valeurs)
                EXPECT_NE(zsh.find(valeur), std::string::npos) << valeur;
        for (const auto& valeurs : commande.positionnels)
            for (const auto& valeur : valeurs)
                EXPECT_NE(zsh.find(valeur), std::string::npos) << valeur;
    }
}
