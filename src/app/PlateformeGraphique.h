#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zeltra
{

// The window system the toolkit opens for the note, chosen before it starts.
// The note stays on top, places itself and takes the focus undecorated only
// through X11, so a Wayland session runs it on XWayland when there is one; a
// platform the user forced (QT_QPA_PLATFORM, -platform) is left as it is.
// On Windows nothing is chosen.
class PlateformeGraphique
{
public:
    // A variable of the environment; absent when unset or empty.
    using Environnement = std::function<std::optional<std::string>(const std::string&)>;

    // Decides from the process's environment.
    PlateformeGraphique(int argc, const char* const* argv);
    PlateformeGraphique(int argc, const char* const* argv, const Environnement& environnement);
    // The toolkit keeps pointers into the arguments.
    PlateformeGraphique(const PlateformeGraphique&) = delete;
    PlateformeGraphique& operator=(const PlateformeGraphique&) = delete;

    // The arguments for the toolkit: the program's own, with "-platform" and
    // the choice after the program's name when the choice was made here.
    // They live as long as this object, which must outlive the toolkit.
    int& argc() { return argc_; }
    char** argv() { return pointeurs_.data(); }
    const std::vector<std::string>& arguments() const { return arguments_; }

    // The platform as the log names it: "xcb", "wayland", or what the user
    // forced; empty when nothing was chosen.
    const std::string& nom() const { return nom_; }
    // The INFO line telling the platform and why; empty when nothing was chosen.
    const std::string& ligne() const { return ligne_; }
    // What the note cannot do on that platform; absent when it can do all.
    const std::optional<std::string>& avertissement() const { return avertissement_; }

    // Writes the line (INFO) and the warning (WARNING) to the application's log.
    void journaliser() const;

private:
    // The system's own rule.
    void decider(const Environnement& environnement);
    void choisir(const std::string& nom, const std::string& raison);

    std::vector<std::string> arguments_;
    std::vector<char*> pointeurs_;
    int argc_ = 0;
    std::string nom_;
    std::string ligne_;
    std::optional<std::string> avertissement_;
};

} // namespace zeltra
