/*
 * Builds a small dialog around one text field, reads the clock time typed there and passes it,
 * with the reminder's id, to the callback given at construction. Return in the field and the OK
 * button both lead to valider, which either shows the error and leaves the window open, or queues
 * the callback and closes. Cancel and Escape close without calling it. Closing destroys the
 * dialog, so the queued work carries its own copies and hangs on the parent note.
 */
#include "ui/note/FenetreHeure.h"

#include "i18n/Traduction.h"
#include "ui/ApresEvenement.h"
#include "ui/GardeInterface.h"
#include "ui/focus/Focus.h"
#include "ui/note/BoutonPlat.h"
#include "ui/note/Etiquette.h"
#include "ui/note/Palette.h"
#include "ui/temps/LireHeure.h"
#include "ui/temps/QuandLisible.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace zeltra
{
namespace
{

QString tr_(const char* cle)
{
    return QString::fromStdString(t(cle));
}

} // namespace

FenetreHeure::FenetreHeure(QWidget* note, std::string id, const PolicesNote& polices,
                           std::function<void(const std::string&, Instant)> reporter_a)
    : QDialog(note), id_(std::move(id)), reporter_a_(std::move(reporter_a))
{
    // Above the note, which may itself be kept above others; fixed size, so
    // no maximise or minimise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setObjectName("fenetre_heure");
    // Every close() leads to deletion, so the dialog must be created with new, and no pointer to
    // it may be relied on after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr_("report.titre"));
    couleurs::colorer(this, couleurs::PAPIER, couleurs::ENCRE);

    auto* pile = new QVBoxLayout(this);
    pile->setContentsMargins(0, 0, 0, 0);
    pile->setSpacing(0);
    pile->setSizeConstraint(QLayout::SetFixedSize);
    // Wide enough for the window manager to show the whole title beside its buttons.
    QFont police_titre = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    police_titre.setBold(true);
    // In a vertical layout the strut sets a minimum width, here the title's width in bold plus the
    // margin.
    pile->addStrut(QFontMetrics(police_titre).horizontalAdvance(windowTitle()) + MARGE_TITRE_PX);

    pile->addWidget(etiquette(this, tr_("report.heure"), polices.titre, couleurs::ENCRE, {16, 12, 16, 4}));

    champ_ = new QLineEdit(this);
    champ_->setObjectName("champ_heure");
    champ_->setFont(polices.police);
    champ_->setAlignment(Qt::AlignCenter);
    // Eight digits wide plus 8 pixels: with a 9-pixel zero, 8 * 9 + 8 gives 80.
    champ_->setFixedWidth(QFontMetrics(polices.police).horizontalAdvance(QLatin1Char('0')) * 8 + 8);
    champ_->setStyleSheet(QStringLiteral("QLineEdit { background: #FFF4B0; color: #2B2418; border: 1px solid #EAD766; "
                                         "selection-background-color: #F7DC5C; selection-color: #2B2418; }"));
    // The field starts at one hour from now, selected so that the first key typed replaces it.
    champ_->setText(QString::fromStdString(heure_minute(maintenant_utc() + std::chrono::hours{1})));
    champ_->selectAll();
    auto* ligne_champ = new QHBoxLayout;
    ligne_champ->setContentsMargins(16, 0, 16, 0);
    ligne_champ->addWidget(champ_, 0, Qt::AlignLeft);
    pile->addLayout(ligne_champ);

    // A wrap width of 1 only turns wrapping on and keeps the label from widening the window; its
    // real size is set below, once the other rows are in the layout.
    erreur_ = etiquette(this, QString(), polices.petite, couleurs::ROUGE, {16, 0, 16, 0}, 1);
    erreur_->setObjectName("erreur_heure");
    pile->addWidget(erreur_);

    auto* boutons = new QHBoxLayout;
    boutons->setContentsMargins(12, 10, 12, 10);
    boutons->setSpacing(0);
    auto* annuler = new BoutonPlat(
        this, tr_("report.annuler"), couleurs::ENCRE_DOUCE, [this] { close(); }, polices.petite);
    annuler->setObjectName("annuler_heure");
    auto* ok = new BoutonPlat(
        this, tr_("report.ok"), couleurs::VERT, [this] { valider(); }, polices.titre);
    ok->setObjectName("ok_heure");
    boutons->addStretch(1);
    boutons->addWidget(annuler, 0, Qt::AlignVCenter);
    boutons->addSpacing(8);
    boutons->addWidget(ok, 0, Qt::AlignVCenter);
    pile->addLayout(boutons);

    // The error line as wide as the rest and as tall as its text wrapped there.
    const int largeur = pile->sizeHint().width();
    // heightForWidth measures the current text, so the message valider shows is put in, measured
    // and removed; the fixed size remains.
    erreur_->setText(tr_("report.heure_invalide"));
    erreur_->setFixedSize(largeur, erreur_->heightForWidth(largeur));
    erreur_->clear();

    QObject::connect(champ_, &QLineEdit::returnPressed, this, [this] { garde([this] { valider(); }); });
    QPointer<QLineEdit> champ = champ_;
    // With the dialog as context, the timer does nothing if the window is destroyed first.
    QTimer::singleShot(DELAI_FOCUS_MS, this, [this, champ] {
        if (champ)
            donner_focus(champ, this);
    });
}

void FenetreHeure::valider()
{
    const auto moment = lire_heure(champ_->text().toStdString());
    if (!moment) {
        erreur_->setText(tr_("report.heure_invalide"));
        return;
    }
    // This window is deleted once closed: the snooze runs on the note, afterwards.
    if (reporter_a_)
        apres_evenement(parentWidget(), [reporter = reporter_a_, id = id_, m = *moment] { reporter(id, m); });
    // Reached only with a valid time, and last, since closing starts the deletion.
    close();
}

void FenetreHeure::keyPressEvent(QKeyEvent* evenement)
{
    // Return belongs to the field; the dialog's default button logic is not wanted.
    if (evenement->key() == Qt::Key_Escape) {
        evenement->accept();
        close();
        return;
    }
    // QLineEdit passes Return on to its parent after emitting returnPressed; without this stop,
    // QDialog could click a default button as well.
    if (evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) {
        evenement->accept();
        return;
    }
    QDialog::keyPressEvent(evenement);
}

} // namespace zeltra
