#pragma once

#include <QUrl>

// The product's web addresses. Each is a setting: the element "web.<key>" of config.xml
// overrides the built-in default. Pages open in the desktop browser, so only http and https
// addresses are accepted; the update server must be https. An address that fails the check
// falls back to the default.
enum class WebPage {
    Download, // software download page (start dialog)
    Site, // product web site
    Manual, // online user manual
    UpdateServer, // folder of "version.txt" and "app.zip"; ends with "/"
    Calibration, // how to calibrate the arm (settings dialog, Calibration page)
};
QUrl webAddress(WebPage page, bool chinese);
