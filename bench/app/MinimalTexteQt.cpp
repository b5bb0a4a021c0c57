// A second floor for the note's figures: the minimal frameless window with
// what any note must draw, a line of handwriting-like text with two symbols
// and a multi-line entry, so that the cost of text itself (font
// configuration, shaping, glyphs) is seen apart from the note's own.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget fenetre;
    fenetre.setWindowFlags(Qt::FramelessWindowHint);
    fenetre.resize(330, 470);
    QFont police;
    police.setFamilies({"Purisa", "Noto Color Emoji", "Symbola"});
    police.setPointSize(12);
    auto* pile = new QVBoxLayout(&fenetre);
    auto* texte = new QLabel(QString::fromUtf8("Appeler Pierre lundi à 14h 🎤 ⚙"));
    texte->setFont(police);
    pile->addWidget(texte);
    auto* saisie = new QPlainTextEdit;
    saisie->setFont(police);
    pile->addWidget(saisie);
    fenetre.show();
    return QApplication::exec();
}
