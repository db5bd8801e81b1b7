// Blocks shared by the Arduino and the MicroPython page: the arm, board pins and timing.
// Each page's generator turns them into its own language.
(function (Blockly) {
  'use strict';
  const ARM = 20;
  const BOARD = 160;
  const num = (name) => ({ type: 'input_value', name: name, check: 'Number' });
  const statement = (type, message, args, colour, tooltip) => ({
    type: type, message0: message, args0: args, previousStatement: null, nextStatement: null,
    colour: colour, tooltip: tooltip, inputsInline: true,
  });

  Blockly.defineBlocksWithJsonArray([
    statement('arm_home', 'home the arm', [], ARM, 'Homes every joint of the arm.'),
    statement('arm_move_to', 'move arm to X %1 Y %2 Z %3 speed %4',
      [num('X'), num('Y'), num('Z'), num('SPEED')], ARM,
      'Moves the tool to a Cartesian position in mm; speed in mm/min.'),
    statement('arm_move_joints', 'move joints to J1 %1 J2 %2 J3 %3 J4 %4 J5 %5 J6 %6 speed %7',
      [num('J1'), num('J2'), num('J3'), num('J4'), num('J5'), num('J6'), num('SPEED')], ARM,
      'Moves every joint to an angle in degrees.'),
    statement('arm_gripper', '%1 the gripper',
      [{ type: 'field_dropdown', name: 'STATE', options: [['close', 'CLOSE'], ['open', 'OPEN']] }],
      ARM, 'Closes or opens the gripper.'),
    statement('arm_suction', 'suction cup %1',
      [{ type: 'field_dropdown', name: 'STATE', options: [['on', 'ON'], ['off', 'OFF']] }],
      ARM, 'Switches the suction pump on or off.'),
    statement('arm_slider_to', 'move slide rail to %1 mm speed %2', [num('POSITION'), num('SPEED')],
      ARM, 'Moves the slide rail to a position.'),
    statement('arm_send', 'send command %1',
      [{ type: 'field_input', name: 'LINE', text: 'G90 G00 X200 Y0 Z150 F2000' }], ARM,
      'Sends one command line to the arm and waits for its "ok".'),
    statement('board_sleep', 'wait %1 seconds', [num('SECONDS')], BOARD,
      'The board waits before the next block.'),
    statement('board_pin_write', 'set pin %1 to %2',
      [{ type: 'field_number', name: 'PIN', value: 13, min: 0, precision: 1 },
        { type: 'field_dropdown', name: 'LEVEL', options: [['high', 'HIGH'], ['low', 'LOW']] }],
      BOARD, 'Drives a digital pin of the board high or low.'),
    {
      type: 'board_pin_read', message0: 'pin %1 is high',
      args0: [{ type: 'field_number', name: 'PIN', value: 2, min: 0, precision: 1 }],
      output: 'Boolean', colour: BOARD, tooltip: 'Reads a digital pin of the board.',
    },
  ]);

  // The categories both pages offer; each page adds its program block on top.
  const block = (type, inputs) => {
    const b = { kind: 'block', type: type };
    if (inputs) {
      b.inputs = {};
      for (const [name, value] of Object.entries(inputs))
        b.inputs[name] = { shadow: { type: 'math_number', fields: { NUM: value } } };
    }
    return b;
  };
  Blockly.rovanaToolbox = function (programBlock) {
    return {
      kind: 'categoryToolbox',
      contents: [
        { kind: 'category', name: 'Program', colour: 290, contents: [block(programBlock)] },
        {
          kind: 'category', name: 'Arm', colour: ARM, contents: [
            block('arm_home'),
            block('arm_move_to', { X: 200, Y: 0, Z: 150, SPEED: 2000 }),
            block('arm_move_joints', { J1: 0, J2: 0, J3: 0, J4: 0, J5: 0, J6: 0, SPEED: 2000 }),
            block('arm_gripper'), block('arm_suction'),
            block('arm_slider_to', { POSITION: 100, SPEED: 2000 }),
            block('arm_send'),
          ],
        },
        {
          kind: 'category', name: 'Board', colour: BOARD, contents: [
            block('board_sleep', { SECONDS: 1 }), block('board_pin_write'), block('board_pin_read'),
            { kind: 'block', type: 'text_print', inputs: { TEXT: { shadow: { type: 'text', fields: { TEXT: 'hello' } } } } },
          ],
        },
        {
          kind: 'category', name: 'Logic', colour: 210, contents: [
            block('controls_if'), block('logic_compare'), block('logic_operation'),
            block('logic_negate'), block('logic_boolean'),
          ],
        },
        {
          kind: 'category', name: 'Loops', colour: 120, contents: [
            block('controls_repeat_ext', { TIMES: 10 }), block('controls_whileUntil'),
          ],
        },
        {
          kind: 'category', name: 'Math', colour: 230, contents: [
            block('math_number'), block('math_arithmetic', { A: 1, B: 1 }),
          ],
        },
        { kind: 'category', name: 'Text', colour: 160, contents: [block('text')] },
        { kind: 'category', name: 'Variables', colour: 330, custom: 'VARIABLE' },
      ],
    };
  };
})(typeof Blockly !== 'undefined' ? Blockly : require('blockly'));
