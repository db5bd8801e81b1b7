#pragma once

#include <QByteArray>

// The six-axis arm of the drawing tests: its lengths, and a Cartesian panel whose drawing
// transform is the identity, so that sent lines show the run's targets as they are.
namespace ArmFixture {

const QByteArray kBase = "<robot><param>"
                         "<p alpha='0' a='0' d='127' theta='0'/>"
                         "<p alpha='-90' a='29.69' d='0' theta='-90'/>"
                         "<p alpha='0' a='108' d='0' theta='0'/>"
                         "<p alpha='-90' a='20' d='168.98' theta='0'/>"
                         "<p alpha='90' a='0' d='0' theta='0'/>"
                         "<p alpha='-90' a='0' d='-24.28' theta='0'/>"
                         "</param></robot>";

const QByteArray kCartesian = "<panel><drawing a11='1' a22='1' a33='1'>"
                              "<up-code>G00 X%0.2f Y%0.2f Z%0.2f</up-code>"
                              "<down-code>G01 X%0.2f Y%0.2f Z%0.2f</down-code>"
                              "<pen-up>12</pen-up></drawing></panel>";

}
