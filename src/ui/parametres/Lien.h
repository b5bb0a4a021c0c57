#pragma once

#include "ui/PosteGui.h"

#include <QLabel>
#include <QPointer>

#include <string>

namespace zeltra
{

// A text in the link colour, size 10, underlined, under a pointing hand; the
// first mouse button opens its URL in the desktop's browser. When no browser
// takes the page, the failure is logged and written on `etat`, if given.
class Lien : public QLabel
{
public:
    static constexpr int TAILLE_PT = 10;

    Lien(QWidget* parent, const std::string& texte, std::string url, QLabel* etat = nullptr);

    const std::string& url() const { return url_; }

protected:
    void mousePressEvent(QMouseEvent* evenement) override;

private:
    void ouvrir_page();
    void signaler_echec();

    std::string url_;
    QPointer<QLabel> etat_;
    PosteGui poste_;
};

inline Lien* lien(QWidget* parent, const std::string& texte, const std::string& url, QLabel* etat = nullptr)
{
    return new Lien(parent, texte, url, etat);
}

} // namespace zeltra
