// MicroPython for a board that carries the arm's module (kelvary.py): the program block's
// statements run once; imports are added as the blocks need them.
(function (Blockly, Msg) {
  'use strict';
  const Order = {
    ATOMIC: 0, UNARY: 4, MULTIPLICATIVE: 5, ADDITIVE: 6, RELATIONAL: 11, EQUALITY: 11,
    LOGICAL_NOT: 12, LOGICAL_AND: 13, LOGICAL_OR: 14, NONE: 99,
  };

  Blockly.defineBlocksWithJsonArray([{
    type: 'rovana_program', message0: Msg.text('ROVANA_PROGRAM'),
    args0: [{ type: 'input_dummy' }, { type: 'input_statement', name: 'DO' }],
    colour: 290, tooltip: Msg.text('ROVANA_PROGRAM_TIP'),
  }]);

  const gen = Blockly.rovanaGenerator('MicroPython', Order, {
    true: 'True', false: 'False', and: ' and ', or: ' or ', not: 'not ', end: '', quote: "'",
    text: (quoted) => quoted,
  });
  gen.INDENT = '    ';
  gen.addReservedWords(
    'False,None,True,and,as,assert,break,class,continue,def,del,elif,else,except,finally,for,' +
    'from,global,if,import,in,is,lambda,nonlocal,not,or,pass,raise,return,try,while,with,' +
    'yield,print,range,arm,time,Pin,Kelvary,machine,int,float,str');

  gen.init = function (workspace) {
    this.definitions_ = Object.create(null);
    this.initNames_(workspace);
    this.isInitialized = true;
  };

  gen.finish = function (code) {
    const imports = Object.values(this.definitions_).filter((d) => /^(import|from) /.test(d));
    const others = Object.values(this.definitions_).filter((d) => !/^(import|from) /.test(d));
    this.nameDB_.reset();
    const head = imports.join('\n') + (imports.length ? '\n\n' : '') +
      others.join('\n') + (others.length ? '\n\n' : '');
    return head + code;
  };

  gen.scrubNakedValue = (line) => line + '\n';

  // An empty body needs a statement of its own.
  const body = (g, block, name) => g.statementToCode(block, name) || g.INDENT + 'pass\n';
  const useArm = (g) => {
    g.definitions_['import_kelvary'] = 'from kelvary import Kelvary';
    g.definitions_['arm'] = 'arm = Kelvary()';
  };
  const value = (g, block, name, order) => g.value_(block, name, order);

  const f = gen.forBlock;
  f['rovana_program'] = (block, g) => g.statementToCode(block, 'DO').replace(/^ {4}/gm, '');
  f['arm_home'] = (block, g) => { useArm(g); return 'arm.home()\n'; };
  f['arm_move_to'] = (block, g) => {
    useArm(g);
    return 'arm.move_to(' + ['X', 'Y', 'Z'].map((n) => value(g, block, n)).join(', ') +
      ', speed=' + value(g, block, 'SPEED') + ')\n';
  };
  f['arm_move_joints'] = (block, g) => {
    useArm(g);
    return 'arm.move_joints(' + ['J1', 'J2', 'J3', 'J4', 'J5', 'J6'].map((n) => value(g, block, n))
      .join(', ') + ', speed=' + value(g, block, 'SPEED') + ')\n';
  };
  f['arm_gripper'] = (block, g) => {
    useArm(g);
    return 'arm.gripper(' + (block.getFieldValue('STATE') === 'CLOSE' ? 'True' : 'False') + ')\n';
  };
  f['arm_suction'] = (block, g) => {
    useArm(g);
    return 'arm.suction(' + (block.getFieldValue('STATE') === 'ON' ? 'True' : 'False') + ')\n';
  };
  f['arm_slider_to'] = (block, g) => {
    useArm(g);
    return 'arm.slider_to(' + value(g, block, 'POSITION') + ', speed=' + value(g, block, 'SPEED') +
      ')\n';
  };
  f['arm_send'] = (block, g) => {
    useArm(g);
    return 'arm.send(' + g.quote_(block.getFieldValue('LINE')) + ')\n';
  };
  f['board_sleep'] = (block, g) => {
    g.definitions_['import_time'] = 'import time';
    return 'time.sleep(' + value(g, block, 'SECONDS') + ')\n';
  };
  f['board_pin_write'] = (block, g) => {
    g.definitions_['import_pin'] = 'from machine import Pin';
    return 'Pin(' + Number(block.getFieldValue('PIN')) + ', Pin.OUT).value(' +
      (block.getFieldValue('LEVEL') === 'HIGH' ? 1 : 0) + ')\n';
  };
  f['board_pin_read'] = (block, g) => {
    g.definitions_['import_pin'] = 'from machine import Pin';
    return ['(Pin(' + Number(block.getFieldValue('PIN')) + ', Pin.IN).value() == 1)', Order.ATOMIC];
  };
  f['text_print'] = (block, g) =>
    'print(' + (g.valueToCode(block, 'TEXT', Order.NONE) || "''") + ')\n';

  f['controls_if'] = (block, g) => {
    let code = '';
    for (let n = 0; block.getInput('IF' + n); n++) {
      code += (n ? 'elif ' : 'if ') + (g.valueToCode(block, 'IF' + n, Order.NONE) || 'False') +
        ':\n' + body(g, block, 'DO' + n);
    }
    if (block.getInput('ELSE')) code += 'else:\n' + body(g, block, 'ELSE');
    return code;
  };
  f['controls_repeat_ext'] = (block, g) => {
    const loopVar = g.nameDB_.getDistinctName('count', Blockly.Names.NameType.VARIABLE);
    return 'for ' + loopVar + ' in range(int(' + value(g, block, 'TIMES') + ')):\n' +
      body(g, block, 'DO');
  };
  f['controls_whileUntil'] = (block, g) => {
    const until = block.getFieldValue('MODE') === 'UNTIL';
    let cond = g.valueToCode(block, 'BOOL', until ? Order.LOGICAL_NOT : Order.NONE) || 'False';
    if (until) cond = 'not ' + cond;
    return 'while ' + cond + ':\n' + body(g, block, 'DO');
  };
  const ARITH = {
    ADD: [' + ', Order.ADDITIVE], MINUS: [' - ', Order.ADDITIVE],
    MULTIPLY: [' * ', Order.MULTIPLICATIVE], DIVIDE: [' / ', Order.MULTIPLICATIVE],
    POWER: [' ** ', Order.UNARY],
  };
  f['math_arithmetic'] = (block, g) => {
    const [text, order] = ARITH[block.getFieldValue('OP')];
    return [value(g, block, 'A', order) + text + value(g, block, 'B', order), order];
  };

  Blockly.microPythonGenerator = gen;
})(typeof Blockly !== 'undefined' ? Blockly : require('blockly'),
  typeof ScratchMsg !== 'undefined' ? ScratchMsg : require('../common/scratch-msg.js'));
