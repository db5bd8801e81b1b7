// Blocks shared by the Arduino and the MicroPython page: the arm, board pins and timing.
// Each page's generator turns them into its own language.
(function (Blockly, Msg) {
  'use strict';
  const T = Msg.text;
  const ARM = 20;
  const BOARD = 160;
  const num = (name) => ({ type: 'input_value', name: name, check: 'Number' });
  const statement = (type, message, args, colour, tooltip) => ({
    type: type, message0: message, args0: args, previousStatement: null, nextStatement: null,
    colour: colour, tooltip: tooltip, inputsInline: true,
  });

  Blockly.defineBlocksWithJsonArray([
    statement('arm_home', T('ARM_HOME'), [], ARM, T('ARM_HOME_TIP')),
    statement('arm_move_to', T('ARM_MOVE_TO'),
      [num('X'), num('Y'), num('Z'), num('SPEED')], ARM,
      T('ARM_MOVE_TO_TIP')),
    // Six joints and the speed in one row are wider than the flyout in some languages: one
    // input a row.
    Object.assign(statement('arm_move_joints', T('ARM_MOVE_JOINTS'),
      [num('J1'), num('J2'), num('J3'), num('J4'), num('J5'), num('J6'), num('SPEED')], ARM,
      T('ARM_MOVE_JOINTS_TIP')), { inputsInline: false }),
    statement('arm_gripper', T('ARM_GRIPPER'),
      [{ type: 'field_dropdown', name: 'STATE', options: [[T('CLOSE'), 'CLOSE'], [T('OPEN'), 'OPEN']] }],
      ARM, T('ARM_GRIPPER_TIP')),
    statement('arm_suction', T('ARM_SUCTION'),
      [{ type: 'field_dropdown', name: 'STATE', options: [[T('ON'), 'ON'], [T('OFF'), 'OFF']] }],
      ARM, T('ARM_SUCTION_TIP')),
    statement('arm_slider_to', T('ARM_SLIDER_TO'), [num('POSITION'), num('SPEED')],
      ARM, T('ARM_SLIDER_TO_TIP')),
    statement('arm_send', T('ARM_SEND'),
      [{ type: 'field_input', name: 'LINE', text: 'G90 G00 X200 Y0 Z150 F2000' }], ARM,
      T('ARM_SEND_TIP')),
    statement('board_sleep', T('BOARD_SLEEP'), [num('SECONDS')], BOARD,
      T('BOARD_SLEEP_TIP')),
    statement('board_pin_write', T('BOARD_PIN_WRITE'),
      [{ type: 'field_number', name: 'PIN', value: 13, min: 0, precision: 1 },
        { type: 'field_dropdown', name: 'LEVEL', options: [[T('HIGH'), 'HIGH'], [T('LOW'), 'LOW']] }],
      BOARD, T('BOARD_PIN_WRITE_TIP')),
    {
      type: 'board_pin_read', message0: T('BOARD_PIN_READ'),
      args0: [{ type: 'field_number', name: 'PIN', value: 2, min: 0, precision: 1 }],
      output: 'Boolean', colour: BOARD, tooltip: T('BOARD_PIN_READ_TIP'),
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
        { kind: 'category', name: T('CAT_PROGRAM'), colour: 290, contents: [block(programBlock)] },
        {
          kind: 'category', name: T('CAT_ARM'), colour: ARM, contents: [
            block('arm_home'),
            block('arm_move_to', { X: 200, Y: 0, Z: 150, SPEED: 2000 }),
            block('arm_move_joints', { J1: 0, J2: 0, J3: 0, J4: 0, J5: 0, J6: 0, SPEED: 2000 }),
            block('arm_gripper'), block('arm_suction'),
            block('arm_slider_to', { POSITION: 100, SPEED: 2000 }),
            block('arm_send'),
          ],
        },
        {
          kind: 'category', name: T('CAT_BOARD'), colour: BOARD, contents: [
            block('board_sleep', { SECONDS: 1 }), block('board_pin_write'), block('board_pin_read'),
            { kind: 'block', type: 'text_print', inputs: { TEXT: { shadow: { type: 'text', fields: { TEXT: 'hello' } } } } },
          ],
        },
        {
          kind: 'category', name: T('CAT_LOGIC'), colour: 210, contents: [
            block('controls_if'), block('logic_compare'), block('logic_operation'),
            block('logic_negate'), block('logic_boolean'),
          ],
        },
        {
          kind: 'category', name: T('CAT_LOOPS'), colour: 120, contents: [
            block('controls_repeat_ext', { TIMES: 10 }), block('controls_whileUntil'),
          ],
        },
        {
          kind: 'category', name: T('CAT_MATH'), colour: 230, contents: [
            block('math_number'), block('math_arithmetic', { A: 1, B: 1 }),
          ],
        },
        { kind: 'category', name: T('CAT_TEXT'), colour: 160, contents: [block('text')] },
        { kind: 'category', name: T('CAT_VARIABLES'), colour: 330, custom: 'VARIABLE' },
      ],
    };
  };
})(typeof Blockly !== 'undefined' ? Blockly : require('blockly'),
  typeof ScratchMsg !== 'undefined' ? ScratchMsg : require('./scratch-msg.js'));
