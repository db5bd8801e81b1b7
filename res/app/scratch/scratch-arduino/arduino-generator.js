// Arduino C++ for an Arduino Mega 2560 that drives the arm over Serial1 (115200 baud): the
// program block gives setup() and loop(); helpers and set-up lines are added once as used.
(function (Blockly, Msg) {
  'use strict';
  const Order = {
    ATOMIC: 0, UNARY: 2, LOGICAL_NOT: 2, MULTIPLICATIVE: 3, ADDITIVE: 4, RELATIONAL: 6,
    EQUALITY: 7, LOGICAL_AND: 11, LOGICAL_OR: 12, NONE: 99,
  };

  Blockly.defineBlocksWithJsonArray([{
    type: 'arduino_program', message0: Msg.text('ARDUINO_PROGRAM'),
    args0: [{ type: 'input_dummy' }, { type: 'input_statement', name: 'SETUP' },
      { type: 'input_dummy' }, { type: 'input_statement', name: 'LOOP' }],
    colour: 290, tooltip: Msg.text('ARDUINO_PROGRAM_TIP'),
  }]);

  const gen = Blockly.rovanaGenerator('Arduino', Order, {
    true: 'true', false: 'false', and: ' && ', or: ' || ', not: '!', end: ';', quote: '"',
    text: (quoted) => 'String(' + quoted + ')',
  });
  gen.INDENT = '  ';
  gen.addReservedWords(
    'setup,loop,if,else,for,while,do,switch,case,break,continue,return,int,long,float,double,' +
    'bool,boolean,char,byte,void,const,static,true,false,HIGH,LOW,INPUT,OUTPUT,Serial,Serial1,' +
    'String,delay,millis,pinMode,digitalWrite,digitalRead,pow,armSend,armWait,class,new,delete');

  gen.init = function (workspace) {
    this.definitions_ = Object.create(null);
    this.setups_ = Object.create(null);
    this.initNames_(workspace);
    const vars = workspace.getVariableMap().getAllVariables()
      .map((v) => 'float ' + this.getVariableName(v.getId()) + ' = 0;');
    if (vars.length) this.definitions_['variables'] = vars.join('\n');
    this.isInitialized = true;
  };

  gen.finish = function (code) {
    const defs = Object.values(this.definitions_);
    const setups = Object.values(this.setups_);
    const program = this.programBody_ || { setup: '', loop: '' };
    this.programBody_ = null;
    this.nameDB_.reset();
    const setup = setups.map((l) => this.INDENT + l + '\n').join('') + program.setup;
    return (defs.length ? defs.join('\n\n') + '\n\n' : '') +
      'void setup() {\n' + setup + '}\n\nvoid loop() {\n' + program.loop + '}\n';
  };

  gen.scrubNakedValue = (line) => line + ';\n';

  const useArm = (generator) => {
    generator.setups_['arm'] = 'Serial1.begin(115200);';
    generator.definitions_['armSend'] = [
      '// Sends one command line to the arm and waits up to 30 s for its "ok".',
      'bool armSend(const String& line) {',
      '  while (Serial1.available()) Serial1.read();',
      '  Serial1.println(line);',
      '  String reply;',
      '  unsigned long start = millis();',
      '  while (millis() - start < 30000UL) {',
      '    if (!Serial1.available()) continue;',
      '    char c = Serial1.read();',
      '    if (c != \'\\n\') { reply += c; continue; }',
      '    if (reply.indexOf("ok") >= 0) return true;',
      '    if (reply.indexOf("rror") >= 0 || reply.indexOf("Locked") >= 0) return false;',
      '    reply = "";',
      '  }',
      '  return false;',
      '}',
    ].join('\n');
  };
  const value = (generator, block, name, order) => generator.value_(block, name, order);
  // "X" + String(x, 2) + " Y" + ...: the arm's line with two decimals per value.
  const axesLine = (generator, block, prefix, pairs) => {
    const parts = pairs.map(([letter, input]) =>
      ' + " ' + letter + '" + String(' + value(generator, block, input) + ', 2)');
    return 'armSend(String("' + prefix + '")' + parts.join('') + ');\n';
  };

  const f = gen.forBlock;
  f['arduino_program'] = function (block, generator) {
    generator.programBody_ = {
      setup: generator.statementToCode(block, 'SETUP'),
      loop: generator.statementToCode(block, 'LOOP'),
    };
    return '';
  };
  f['arm_home'] = (block, g) => { useArm(g); return 'armSend("$h");\n'; };
  f['arm_move_to'] = (block, g) => {
    useArm(g);
    return axesLine(g, block, 'M20 G90 G00', [['X', 'X'], ['Y', 'Y'], ['Z', 'Z'], ['F', 'SPEED']]);
  };
  f['arm_move_joints'] = (block, g) => {
    useArm(g);
    return axesLine(g, block, 'M21 G90 G00', [['X', 'J1'], ['Y', 'J2'], ['Z', 'J3'], ['A', 'J4'],
      ['B', 'J5'], ['C', 'J6'], ['F', 'SPEED']]);
  };
  f['arm_gripper'] = (block, g) => {
    useArm(g);
    return 'armSend("' + (block.getFieldValue('STATE') === 'CLOSE' ? 'M3S1000' : 'M3S0') + '");\n';
  };
  f['arm_suction'] = (block, g) => {
    useArm(g);
    return 'armSend("' + (block.getFieldValue('STATE') === 'ON' ? 'M3S1000' : 'M3S0') + '");\n';
  };
  f['arm_slider_to'] = (block, g) => {
    useArm(g);
    return axesLine(g, block, 'G90 G00', [['D', 'POSITION'], ['F', 'SPEED']]);
  };
  f['arm_send'] = (block, g) => {
    useArm(g);
    return 'armSend(' + g.quote_(block.getFieldValue('LINE')) + ');\n';
  };
  f['board_sleep'] = (block, g) =>
    'delay((unsigned long)(' + value(g, block, 'SECONDS', Order.MULTIPLICATIVE) + ' * 1000));\n';
  f['board_pin_write'] = (block, g) => {
    const pin = Number(block.getFieldValue('PIN'));
    return 'pinMode(' + pin + ', OUTPUT);\ndigitalWrite(' + pin + ', ' +
      block.getFieldValue('LEVEL') + ');\n';
  };
  f['board_pin_read'] = (block, g) => {
    const pin = Number(block.getFieldValue('PIN'));
    g.setups_['pin' + pin] = 'pinMode(' + pin + ', INPUT);';
    return ['(digitalRead(' + pin + ') == HIGH)', Order.EQUALITY];
  };
  f['text_print'] = (block, g) => {
    g.setups_['serial'] = 'Serial.begin(9600);';
    return 'Serial.println(' + (g.valueToCode(block, 'TEXT', Order.NONE) || '""') + ');\n';
  };

  f['controls_if'] = (block, g) => {
    let code = '';
    for (let n = 0; block.getInput('IF' + n); n++) {
      code += (n ? ' else if (' : 'if (') + (g.valueToCode(block, 'IF' + n, Order.NONE) || 'false') +
        ') {\n' + g.statementToCode(block, 'DO' + n) + '}';
    }
    if (block.getInput('ELSE')) code += ' else {\n' + g.statementToCode(block, 'ELSE') + '}';
    return code + '\n';
  };
  f['controls_repeat_ext'] = (block, g) => {
    const loopVar = g.nameDB_.getDistinctName('count', Blockly.Names.NameType.VARIABLE);
    return 'for (long ' + loopVar + ' = 0; ' + loopVar + ' < ' +
      value(g, block, 'TIMES', Order.RELATIONAL) + '; ' + loopVar + '++) {\n' +
      g.statementToCode(block, 'DO') + '}\n';
  };
  f['controls_whileUntil'] = (block, g) => {
    let cond = g.valueToCode(block, 'BOOL',
      block.getFieldValue('MODE') === 'UNTIL' ? Order.UNARY : Order.NONE) || 'false';
    if (block.getFieldValue('MODE') === 'UNTIL') cond = '!' + cond;
    return 'while (' + cond + ') {\n' + g.statementToCode(block, 'DO') + '}\n';
  };
  const ARITH = {
    ADD: [' + ', Order.ADDITIVE], MINUS: [' - ', Order.ADDITIVE],
    MULTIPLY: [' * ', Order.MULTIPLICATIVE], DIVIDE: [' / ', Order.MULTIPLICATIVE],
  };
  f['math_arithmetic'] = (block, g) => {
    const op = block.getFieldValue('OP');
    if (op === 'POWER')
      return ['pow(' + value(g, block, 'A') + ', ' + value(g, block, 'B') + ')', Order.ATOMIC];
    const [text, order] = ARITH[op];
    // Division in float even between two whole numbers.
    const a = value(g, block, 'A', order);
    return [(op === 'DIVIDE' ? '(float)' : '') + a + text + value(g, block, 'B', order), order];
  };

  Blockly.arduinoGenerator = gen;
})(typeof Blockly !== 'undefined' ? Blockly : require('blockly'),
  typeof ScratchMsg !== 'undefined' ? ScratchMsg : require('../common/scratch-msg.js'));
