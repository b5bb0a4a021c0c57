#pragma once

#include <QWidget>

#include <filesystem>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace zeltra
{

class Config;
class IALocale;

// The local AI's line of the AI tab: installed or not, and one button to
// install it (through the install dialog) or to remove it at once. This
// object's runtime never starts the server.
class LigneIALocale : public QWidget
{
public:
    // The runtime lives under `data_dir`, downloaded from the origins the
    // configuration names. `activer` runs on the GUI thread after an install
    // the dialog reported as a success, before the line is refreshed.
    LigneIALocale(QWidget* parent, const Config& config, const std::filesystem::path& data_dir,
                  std::function<void()> activer);
    ~LigneIALocale() override;

    const IALocale& ia_locale() const { return *ia_; }
    void rafraichir();

private:
    void installer();
    void supprimer();

    const Config& config_;
    std::filesystem::path data_dir_;
    std::unique_ptr<IALocale> ia_;
    std::function<void()> activer_;
    QLabel* ligne_;
    QPushButton* installer_;
    QPushButton* supprimer_;
};

} // namespace zeltra
