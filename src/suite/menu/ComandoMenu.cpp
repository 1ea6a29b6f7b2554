#include "ComandoMenu.h"

Variant ComandoMenu::aVariant() const
{
    return Variant(QList<Variant>{osParam, osChiLancia, osKeySecLancia, osParamLancia, osTipoForm});
}

ComandoMenu ComandoMenu::daVariant(const Variant &v)
{
    const QList<Variant> &a = v.toArray();
    const auto el = [&a](qsizetype i) { return i < a.size() ? a.at(i) : Variant(); };
    ComandoMenu c;
    c.osParam = el(0).toString();
    c.osChiLancia = el(1).toString();
    c.osKeySecLancia = el(2).toString();
    c.osParamLancia = el(3).toString();
    c.osTipoForm = el(4);
    return c;
}
