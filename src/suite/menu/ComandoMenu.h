#pragma once

#include "Variant.h"

#include <QString>

// The menu's launch object for a running program (MenuClient::ComandoCorr).
struct ComandoMenu {
    QString osParam;        // the launch parameter with its switches ("/H...", "/F...", "/RO")
    QString osChiLancia;    // key of the program that asked for the launch; empty from the menu
    QString osKeySecLancia; // its secondary key
    QString osParamLancia;  // its parameter
    Variant osTipoForm;     // window state the menu asks for

    // On the wire: an array of the five values in this order.
    Variant aVariant() const;
    static ComandoMenu daVariant(const Variant &v);
};
