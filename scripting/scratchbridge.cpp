/*
 * Hands each call from the block pages' scripts straight to the page widget and returns nothing to
 * them.
 */
#include "scripting/scratchbridge.h"

#include "scripting/scratchwidget.h"

// The page is also the QObject parent, so the bridge never outlives it.
ScratchBridge::ScratchBridge(ScratchWidget* page)
    : QObject(page)
    , m_page(page)
{
}

void ScratchBridge::recvAdruinoUpdateCode(QString code) { m_page->recvAdruinoUpdateCode(code); }

void ScratchBridge::recvPythonUpdateCode(QString code) { m_page->recvPythonUpdateCode(code); }

// A name containing neither "Arduino" nor "Rovana" only clears the output panes.
void ScratchBridge::switchToDevice(QString code) { m_page->switchToDevice(code); }

void ScratchBridge::verifyCodeToDevice() { m_page->verifyCodeToDevice(); }

void ScratchBridge::uploadCodeToDevice() { m_page->uploadCodeToDevice(); }

void ScratchBridge::runPython() { m_page->runPython(); }

void ScratchBridge::sendErrorMessage(QString code) { m_page->sendErrorMessage(code); }
