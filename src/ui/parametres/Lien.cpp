#include "ui/parametres/Lien.h"

#include "branding/Navigateur.h"
#include "ui/GardeInterface.h"
#include "ui/JournalUi.h"
#include "ui/parametres/Couleurs.h"
#include "ui/parametres/MiseEnForme.h"

#include <QMouseEvent>

#include <utility>

namespace zeltra
{

Lien::Lien(QWidget* parent, const std::string& texte, std::string url, QLabel* etat)
    : QLabel(QString::fromStdString(texte), parent), url_(std::move(url)), etat_(etat), poste_(this)
{
    QFont police = font();
    police.setPointSize(TAILLE_PT);
    police.setUnderline(true);
    setFont(police);
    mise_en_forme::colorer(this, couleurs::LIEN);
    setCursor(Qt::PointingHandCursor);
}

void Lien::mousePressEvent(QMouseEvent* evenement)
{
    if (evenement->button() != Qt::LeftButton) {
        QLabel::mousePressEvent(evenement);
        return;
    }
    evenement->accept();
    garde([this] { ouvrir_page(); });
}

void Lien::ouvrir_page()
{
    if (etat_ != nullptr)
        etat_->clear();
    // The opener may find no browser only after it started: its answer comes
    // back from the thread that waits for it, and is dropped once this link is gone.
    if (!ouvrir(url_, [poste = poste_, this] { poste.poster([this] { signaler_echec(); }); }))
        signaler_echec();
}

void Lien::signaler_echec()
{
    qCWarning(journal_pinola, "page non ouverte, aucun navigateur ne l'a prise : %s", url_.c_str());
    if (etat_ == nullptr)
        return;
    etat_->setText(mise_en_forme::texte("apropos.lien_echec", {{"url", url_}}));
    mise_en_forme::colorer(etat_, couleurs::ROUGE);
}

} // namespace zeltra
