#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zeltra
{

// A note's top-left corner on the screen and its size, in pixels.
struct Emplacement {
    int x = 0;
    int y = 0;
    int largeur = 0;
    int hauteur = 0;

    bool operator==(const Emplacement&) const = default;
};

// Where each note was left, with the layout mark under which its size was
// chosen, in positions.json. Read once at construction; written whole at every
// set. Used on the GUI thread only.
class Positions
{
public:
    // The current layout mark; a note without a mark counts as 1.
    static constexpr int MISE_EN_PAGE = 2;

    // A missing, unreadable or malformed file starts empty, silently.
    explicit Positions(std::filesystem::path chemin);

    // True when the note's size was saved under the current layout (or a later one).
    bool marque(const std::string& note) const;
    // Absent when the file holds no entry for the note or not exactly four values.
    std::optional<Emplacement> get(const std::string& note) const;
    // Keeps the values, marks the note current and rewrites the file through a
    // ".tmp" sibling. A write failure throws std::filesystem::filesystem_error;
    // the values stay in memory.
    void set(const std::string& note, int x, int y, int largeur, int hauteur);

    const std::filesystem::path& chemin() const { return chemin_; }

private:
    void charger();
    std::string serialiser() const;

    std::filesystem::path chemin_;
    // Members in the order they were read, so other notes are written back as found.
    std::vector<std::string> ordre_;
    std::map<std::string, std::vector<int>> data_;
    std::vector<std::string> ordre_marques_;
    std::map<std::string, int> marques_;
};

} // namespace zeltra
