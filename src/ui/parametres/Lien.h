#pragma once

#include <QLabel>

#include <string>

namespace zeltra
{

// A text in the link colour, size 10, underlined, under a pointing hand; the
// first mouse button opens its URL in the desktop's browser.
class Lien : public QLabel
{
public:
    static constexpr int TAILLE_PT = 10;

    Lien(QWidget* parent, const std::string& texte, std::string url);

    const std::string& url() const { return url_; }

protected:
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    std::string url_;
};

inline Lien* lien(QWidget* parent, const std::string& texte, const std::string& url)
{
    return new Lien(parent, texte, url);
}

} // namespace zeltra
