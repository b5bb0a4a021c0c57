// Digests and archive extraction through the services module, on real files.
#include "platform/archives/Archive.h"
#include "platform/archives/ArchiveInvalide.h"
#include "platform/archives/EmpreinteSha256.h"
#include "support/ArchiveDeTest.h"
#include "support/Environnement.h"
#include "support/LectureFichier.h"
#include "support/RepertoireTemporaire.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using zeltra::ArchiveInvalide;
using zeltra::EntreeArchive;
using zeltra::FormatArchive;
using zeltra::test::EntreeDeTest;
using zeltra::test::FormatDeTest;
using zeltra::test::lire_fichier;
using zeltra::test::RepertoireTemporaire;
using GenreTest = EntreeDeTest::Genre;
using zeltra::test::dossier;
using zeltra::test::fichier;
using zeltra::test::fifo;
using zeltra::test::lien;
using zeltra::test::lien_dur;

// Feeds the pieces in order to one digest and returns it as lowercase hexadecimal.
std::string sha256(const std::vector<std::string>& morceaux)
{
    auto empreinte = zeltra::EmpreinteSha256::creer();
    for (const auto& morceau : morceaux)
        empreinte->ajouter(morceau);
    return empreinte->terminer();
}

TEST(EmpreinteSha256, DonneLesValeursDeReferenceQuelQueSoitLeDecoupage)
{
    EXPECT_EQ(sha256({}), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256({"abc"}), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // The pieces hold 1, 262,144 and 737,858 bytes. SHA-256 works on 64-byte blocks, so the single
    // first byte makes the later pieces start and end in the middle of a block, and the digest has
    // to carry the remainder from one call to the next.
    const std::string long_texte = zeltra::test::octets_aleatoires(1'000'003);
    EXPECT_EQ(sha256({long_texte.substr(0, 1), long_texte.substr(1, 262144), long_texte.substr(262145)}),
              sha256({long_texte}));
}

TEST(NomSur, RendLesNomsRelatifsEtIncapablesDeRemonter)
{
    // Empty parts, "." and ".." are dropped, as is a drive prefix, and a backslash separates like
    // a slash. A ".." is removed without cancelling the part before it: "modele/../../../evil"
    // gives "modele/evil", not "evil". Only a whole part counts, so "a..b" stays. A name with
    // nothing left gives an empty string.
    const std::vector<std::pair<std::string, std::string>> cas = {
        {"modele/conf/model.conf", "modele/conf/model.conf"},
        {"modele/", "modele"},
        {"/etc/passwd", "etc/passwd"},
        {"//racine//double", "racine/double"},
        {"../../evil", "evil"},
        {"modele/../../../evil", "modele/evil"},
        {"./a/./b", "a/b"},
        {"C:/Windows/x.dll", "Windows/x.dll"},
        {"c:evil", "evil"},
        {"..\\..\\evil.exe", "evil.exe"},
        {"..", ""},
        {"/", ""},
        {"a..b/..c", "a..b/..c"},
    };
    for (const auto& [nom, attendu] : cas)
        EXPECT_EQ(zeltra::nom_sur(nom), attendu) << nom;
}

// Each TEST_P below runs once per archive format; where a kind of entry is tested in tar only, the
// test adds it after looking at GetParam().
class Archives : public ::testing::TestWithParam<FormatDeTest>
{
protected:
    FormatArchive format() const
    {
        return GetParam() == FormatDeTest::tar_gz ? FormatArchive::tar : FormatArchive::zip;
    }
    fs::path construire(const std::vector<EntreeDeTest>& entrees)
    {
        // The name depends on the format alone, so a second call in the same test overwrites the
        // first archive. The tests that list what `tmp` holds count on finding a single one.
        const fs::path chemin = tmp / (GetParam() == FormatDeTest::tar_gz ? "a.tar.gz" : "a.zip");
        zeltra::test::ecrire_archive(chemin, GetParam(), entrees);
        return chemin;
    }
    // Everything below `racine`, as relative names.
    static std::vector<std::string> contenu(const fs::path& racine)
    {
        std::vector<std::string> noms;
        for (const auto& e : fs::recursive_directory_iterator(racine))
            noms.push_back(fs::relative(e.path(), racine).generic_string());
        // Directory iteration has no set order, so the names are sorted before they are compared;
        // generic_string above gives them forward slashes on Windows too.
        std::sort(noms.begin(), noms.end());
        return noms;
    }

    // Must stay declared before `cible`, whose initialiser uses it: members are built in the order
    // of their declaration.
    RepertoireTemporaire tmp;
    // Only a path: the folder does not exist until a test or the extraction creates it.
    const fs::path cible = tmp / "cible";
};

TEST_P(Archives, ListeEtExtraitEnEcrasantSansToucherAuReste)
{
    // "m/am/" has no entry of its own, so the extraction has to create that folder for final.mdl.
    const fs::path archive =
        construire({dossier("m/"), fichier("m/conf/model.conf", "--sample-frequency=16000\n"), fichier("m/vide", ""),
                    fichier("m/am/final.mdl", zeltra::test::octets_aleatoires(300'000))});
    const auto entrees = zeltra::lister_archive(archive, format());
    ASSERT_EQ(entrees.size(), 4u);
    EXPECT_EQ(entrees[0].genre, EntreeArchive::Genre::dossier);
    EXPECT_EQ(entrees[1].nom, "m/conf/model.conf");
    EXPECT_EQ(entrees[1].genre, EntreeArchive::Genre::fichier);

    fs::create_directories(cible / "m/conf");
    // Longer than the new content: without truncation, the end of the old text would remain after
    // it.
    std::ofstream(cible / "m/conf/model.conf") << "ancien contenu bien plus long que le nouveau\n";
    std::ofstream(cible / "m/a_garder") << "à l'utilisateur";

    zeltra::extraire_archive(archive, format(), cible);

    EXPECT_EQ(lire_fichier(cible / "m/conf/model.conf"), "--sample-frequency=16000\n");
    // octets_aleatoires is called again instead of keeping its first result, so it must give the
    // same bytes for the same size.
    EXPECT_EQ(lire_fichier(cible / "m/am/final.mdl"), zeltra::test::octets_aleatoires(300'000));
    EXPECT_EQ(lire_fichier(cible / "m/a_garder"), "à l'utilisateur");
    EXPECT_TRUE(fs::is_regular_file(cible / "m/vide"));
}

// An engine archive as published for Windows, with its program one folder
// down, read from and written to folders whose names hold characters no
// single-byte code page has (a user's profile folder can).
TEST_P(Archives, ExtraitUnMoteurImbriqueSousDesDossiersAuxNomsNonAscii)
{
    const fs::path source = tmp / fs::path(u8"téléchargé Ωμέγα");
    fs::create_directories(source);
    const fs::path archive =
        source / (GetParam() == FormatDeTest::tar_gz ? "llama-b4000-bin.tar.gz" : "llama-b4000-bin-win-cpu-x64.zip");
    zeltra::test::ecrire_archive(archive, GetParam(),
                                 {dossier("llama-b4000/"), fichier("llama-b4000/llama-server.exe", "MZ serveur"),
                                  fichier("llama-b4000/ggml.dll", zeltra::test::octets_aleatoires(70'000))});
    // Neither this folder nor its parent exists yet; the extraction creates both.
    const fs::path moteur = tmp / fs::path(u8"Zoë Ωμέγα") / "moteur";

    EXPECT_EQ(zeltra::lister_archive(archive, format()).size(), 3u);
    zeltra::extraire_archive(archive, format(), moteur);

    EXPECT_EQ(lire_fichier(moteur / "llama-b4000/llama-server.exe"), "MZ serveur");
    EXPECT_EQ(lire_fichier(moteur / "llama-b4000/ggml.dll"), zeltra::test::octets_aleatoires(70'000));
    EXPECT_EQ(contenu(moteur),
              (std::vector<std::string>{"llama-b4000", "llama-b4000/ggml.dll", "llama-b4000/llama-server.exe"}));
}

TEST_P(Archives, LesNomsHostilesRestentDansLeDossier)
{
    const fs::path archive =
        construire({fichier("../hors", "1"), fichier("/tmp/absolu-zeltra", "2"), fichier("m/../../../remonte", "3"),
                    fichier("C:/lecteur", "4"), fichier("..\\..\\oblique", "5"), dossier("..")});
    // Two levels below `tmp`, so that an escape would still land where the test looks: from here
    // "../hors" would reach cible/hors, and "m/../../../remonte" would reach `tmp` itself.
    const fs::path dedans = cible / "d";
    zeltra::extraire_archive(archive, format(), dedans);

    // Each name is what nom_sur makes of the hostile one, "/tmp/absolu-zeltra" becoming
    // "tmp/absolu-zeltra". The ".." folder has no name left and leaves no trace.
    const std::vector<std::string> dans_d = {"hors", "lecteur",          "m", "m/remonte", "oblique",
                                             "tmp",  "tmp/absolu-zeltra"};
    EXPECT_EQ(contenu(dedans), dans_d);
    std::vector<std::string> partout = {archive.filename().string(), "cible", "cible/d"};
    for (const auto& nom : dans_d)
        partout.push_back("cible/d/" + nom);
    std::sort(partout.begin(), partout.end());
    // Compares the whole temporary folder, not just the target, so a file written one or two
    // levels too high shows up as an extra name.
    EXPECT_EQ(contenu(tmp.chemin()), partout) << "nothing outside the folder";
    EXPECT_FALSE(fs::exists("/tmp/absolu-zeltra"));
    EXPECT_FALSE(fs::exists(cible / "hors"));
}

TEST_P(Archives, RefuseLesLiensEtLesFichiersSpeciauxSansLesCreer)
{
    struct Cas {
        const char* nom;
        EntreeDeTest entree;
    };
    // Without LIENS_INTERNES a link is refused wherever it leads, even to its neighbour in the
    // same folder.
    std::vector<Cas> cas = {{"lien symbolique", lien("m/lien", "/etc/passwd")},
                            {"lien relatif", lien("m/lien", "voisin")}};
    if (GetParam() == FormatDeTest::tar_gz) {
        cas.push_back({"lien dur", lien_dur("m/lien", "m/voisin")});
        cas.push_back({"fifo", fifo("m/lien")});
    }
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        const fs::path archive = construire({fichier("m/voisin", "v"), c.entree});
        // Listing does not refuse these entries, it reports their kind: a hard link counts as
        // `lien` like a symbolic one, a fifo as `autre`. Only the extraction throws.
        const auto entrees = zeltra::lister_archive(archive, format());
        ASSERT_EQ(entrees.size(), 2u);
        EXPECT_EQ(entrees[1].genre,
                  c.entree.genre == GenreTest::fifo ? EntreeArchive::Genre::autre : EntreeArchive::Genre::lien);
        EXPECT_THROW(zeltra::extraire_archive(archive, format(), cible), ArchiveInvalide);
        // symlink_status looks at the link itself. Following it would miss a link that had been
        // created but leads nowhere.
        EXPECT_FALSE(fs::exists(fs::symlink_status(cible / "m/lien")));
    }
}

// --- Links inside the folder, as engine archives hold between their libraries ---

const zeltra::OptionsExtraction LIENS_INTERNES{true};

TEST_P(Archives, LesLiensInternesSontFaitsEtMenentAuFichier)
{
    if (zeltra::test::SOUS_WINDOWS)
        GTEST_SKIP() << "symbolic links need a privilege on Windows; its runtime's archive holds none";
    // Links to links, to a folder and to the extraction folder itself ("ici"). Reading
    // bin/libggml.so goes through lib/libggml.so and lib/libggml.so.0 before it reaches
    // libggml.so.0.9.
    std::vector<EntreeDeTest> entrees = {
        fichier("lib/libggml.so.0.9", "ELF"),        lien("lib/libggml.so.0", "libggml.so.0.9"),
        lien("lib/libggml.so", "./libggml.so.0"),    lien("bin/lib", "../lib"),
        lien("bin/libggml.so", "../lib/libggml.so"), lien("ici", ".")};
    // A hard link names its target from the root of the archive, whereas a symbolic link's target
    // starts from the link's own folder, hence "../lib" above.
    if (GetParam() == FormatDeTest::tar_gz)
        entrees.push_back(lien_dur("bin/llama-server", "lib/libggml.so.0.9"));
    const fs::path archive = construire(entrees);

    // A second time over the first: the links already there are replaced.
    for (int fois = 0; fois < 2; ++fois) {
        zeltra::extraire_archive(archive, format(), cible, LIENS_INTERNES);

        // The link keeps the relative text of the archive instead of a resolved path.
        EXPECT_EQ(fs::read_symlink(cible / "lib/libggml.so.0"), "libggml.so.0.9");
        for (const char* lien : {"lib/libggml.so.0", "lib/libggml.so", "bin/lib", "bin/libggml.so", "ici"})
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(cible / lien))) << lien;
        for (const char* chemin : {"lib/libggml.so", "bin/libggml.so", "bin/lib/libggml.so.0", "ici/lib/libggml.so"})
            EXPECT_EQ(lire_fichier(cible / chemin), "ELF") << chemin;
        if (GetParam() == FormatDeTest::tar_gz) {
            EXPECT_FALSE(fs::is_symlink(fs::symlink_status(cible / "bin/llama-server")));
            EXPECT_TRUE(fs::equivalent(cible / "bin/llama-server", cible / "lib/libggml.so.0.9"));
            // Still 2 after the second extraction: the file and its other name were both replaced.
            EXPECT_EQ(fs::hard_link_count(cible / "lib/libggml.so.0.9"), 2u);
        }
    }
}

TEST_P(Archives, LesLiensQuiSortentSontRefusesSansRienEcrireDehors)
{
    struct Cas {
        const char* nom;
        std::vector<EntreeDeTest> entrees; // the last one is refused, named "m/lien"
    };
    // The climbing targets aim at tmp/dehors, the real file made below. From cible/m,
    // "../../dehors" passes `cible` and reaches it. With m/p leading to ".", "p/../../dehors"
    // reads as cible/dehors by name, but on the disk p is m, so the two steps up end in `tmp`.
    // With p at the root, "../p/../dehors" gets there the same way.
    std::vector<Cas> cas = {
        {"lien absolu", {lien("m/lien", "/etc/passwd")}},
        {"lien qui remonte", {lien("m/lien", "../../dehors")}},
        {"lien qui remonte en oblique", {lien("m/lien", "..\\..\\dehors")}},
        {"lien vers un lecteur", {lien("m/lien", "C:/Windows")}},
        {"lien vide", {lien("m/lien", "")}},
        // Inside when read as names, but p is the folder itself, whose
        // parent is outside.
        {"lien qui remonte par un autre", {lien("m/p", "."), lien("m/lien", "p/../../dehors")}},
        {"lien qui remonte apres un nom", {lien("p", "."), lien("m/lien", "../p/../dehors")}},
    };
    if (GetParam() == FormatDeTest::tar_gz) {
        // Read from the archive's root, "../dehors" is already outside; as a symbolic link in m/
        // the same text would stay inside.
        cas.push_back({"lien dur absolu", {lien_dur("m/lien", "/etc/passwd")}});
        cas.push_back({"lien dur qui remonte", {lien_dur("m/lien", "../dehors")}});
        cas.push_back({"lien dur qui remonte plus loin", {lien_dur("m/lien", "m/../../dehors")}});
        cas.push_back({"fifo", {fifo("m/lien")}});
    }
    const fs::path dehors = tmp / "dehors";
    std::ofstream(dehors) << "à garder";
    for (auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Starts each case from nothing, so a link made by an earlier one cannot change the
        // result.
        fs::remove_all(cible);
        // Put in front, which keeps the refused entry last, as the struct requires.
        c.entrees.insert(c.entrees.begin(), fichier("m/voisin", "v"));
        const fs::path archive = construire(c.entrees);

        try {
            zeltra::extraire_archive(archive, format(), cible, LIENS_INTERNES);
            ADD_FAILURE() << "extracted";
        } catch (const ArchiveInvalide& e) {
            // The message has to name the refused entry, which EXPECT_THROW would not check;
            // another type of exception is not caught and fails the test.
            EXPECT_NE(std::string(e.what()).find("m/lien"), std::string::npos) << e.what();
        }
        EXPECT_FALSE(fs::exists(fs::symlink_status(cible / "m/lien")));
        EXPECT_EQ(lire_fichier(dehors), "à garder");
        // A hard link made to the outside file would raise its count to 2 while leaving its
        // content unchanged.
        EXPECT_EQ(fs::hard_link_count(dehors), 1u);
        for (const auto& e : fs::directory_iterator(tmp.chemin())) {
            const auto nom = e.path().filename();
            EXPECT_TRUE(nom == "cible" || nom == "dehors" || nom == archive.filename()) << nom;
        }
    }
}

TEST_P(Archives, NEcritJamaisAuTraversDUnLienDejaSurLeDisque)
{
    if (zeltra::test::SOUS_WINDOWS)
        GTEST_SKIP() << "making the link on the disk needs a privilege on Windows";
    const fs::path dehors = tmp / "dehors";
    fs::create_directories(dehors);
    fs::create_directories(cible);
    fs::create_directory_symlink(dehors, cible / "m");
    // Nothing in the archive is hostile. The danger is on the disk, where cible/m already leads to
    // `dehors`: following it would create dehors/piege.
    const fs::path archive = construire({fichier("m/piege", "x")});

    EXPECT_ANY_THROW(zeltra::extraire_archive(archive, format(), cible));
    EXPECT_FALSE(fs::exists(dehors / "piege"));
}

TEST_P(Archives, UneArchiveTronqueeOuCeQuiNEnEstPasUneEstInvalide)
{
    const fs::path archive = construire({fichier("m/a", zeltra::test::octets_aleatoires(200'000))});
    const std::string complete = lire_fichier(archive);
    // Random bytes hardly compress, so half the file ends in the middle of the entry's data.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << complete.substr(0, complete.size() / 2);
    // Either call may be the one that throws: a zip has its index at its end, so the cut removes
    // it, while a tar is read from the start.
    EXPECT_THROW(
        {
            zeltra::lister_archive(archive, format());
            zeltra::extraire_archive(archive, format(), cible);
        },
        ArchiveInvalide);

    // What a download can leave under an archive's name when the server answers with an error
    // page.
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << "<html>Not found</html>";
    EXPECT_THROW(zeltra::lister_archive(archive, format()), ArchiveInvalide);
    // A missing file is reported by the same exception as a damaged one, so callers have one type
    // to catch.
    EXPECT_THROW(zeltra::lister_archive(tmp / "absente.zip", format()), ArchiveInvalide);
}

// The last argument names the two runs, "zip" and "tar_gz", in place of an index; GoogleTest
// accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Formats, Archives, ::testing::Values(FormatDeTest::zip, FormatDeTest::tar_gz),
                         [](const auto& info) { return info.param == FormatDeTest::zip ? "zip" : "tar_gz"; });

} // namespace
