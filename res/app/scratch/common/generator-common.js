// What the Arduino and the MicroPython generator share: statement chaining, variable names, and
// the blocks whose code differs only in a few words of the language.
(function (Blockly) {
  'use strict';
  // syntax: the language's words for true, false, and, or, not, and what ends a statement.
  Blockly.rovanaGenerator = function (name, Order, syntax) {
    const gen = new Blockly.CodeGenerator(name);
    gen.Order = Order;

    gen.scrub_ = function (block, code, thisOnly) {
      const next = block.nextConnection && block.nextConnection.targetBlock();
      return code + (next && !thisOnly ? this.blockToCode(next) : '');
    };
    gen.initNames_ = function (workspace) {
      if (!this.nameDB_) this.nameDB_ = new Blockly.Names(this.RESERVED_WORDS_);
      else this.nameDB_.reset();
      this.nameDB_.setVariableMap(workspace.getVariableMap());
      this.nameDB_.populateVariables(workspace);
    };
    // An input's code, or 0 when the input is empty.
    gen.value_ = (block, input, order) =>
      gen.valueToCode(block, input, order === undefined ? Order.NONE : order) || '0';
    gen.quote_ = function (text) {
      const q = syntax.quote;
      return q + String(text).replace(/\\/g, '\\\\').split(q).join('\\' + q)
        .replace(/\r/g, '\\r').replace(/\n/g, '\\n').replace(/\t/g, '\\t') + q;
    };

    const f = gen.forBlock;
    const COMPARE = { EQ: '==', NEQ: '!=', LT: '<', LTE: '<=', GT: '>', GTE: '>=' };
    f['logic_compare'] = (block) => {
      const op = block.getFieldValue('OP');
      const order = op === 'EQ' || op === 'NEQ' ? Order.EQUALITY : Order.RELATIONAL;
      return [gen.value_(block, 'A', order) + ' ' + COMPARE[op] + ' ' + gen.value_(block, 'B', order),
        order];
    };
    f['logic_operation'] = (block) => {
      const and = block.getFieldValue('OP') === 'AND';
      const order = and ? Order.LOGICAL_AND : Order.LOGICAL_OR;
      return [(gen.valueToCode(block, 'A', order) || syntax.false) + (and ? syntax.and : syntax.or) +
        (gen.valueToCode(block, 'B', order) || syntax.false), order];
    };
    f['logic_negate'] = (block) => [syntax.not +
      (gen.valueToCode(block, 'BOOL', Order.LOGICAL_NOT) || syntax.true), Order.LOGICAL_NOT];
    f['logic_boolean'] = (block) =>
      [block.getFieldValue('BOOL') === 'TRUE' ? syntax.true : syntax.false, Order.ATOMIC];
    f['math_number'] = (block) => {
      const n = Number(block.getFieldValue('NUM'));
      return [String(n), n < 0 ? Order.UNARY : Order.ATOMIC];
    };
    f['text'] = (block) => [syntax.text(gen.quote_(block.getFieldValue('TEXT'))), Order.ATOMIC];
    const variable = (block) => gen.getVariableName(block.getFieldValue('VAR'));
    f['variables_get'] = (block) => [variable(block), Order.ATOMIC];
    f['variables_set'] = (block) =>
      variable(block) + ' = ' + gen.value_(block, 'VALUE') + syntax.end + '\n';
    f['math_change'] = (block) =>
      variable(block) + ' += ' + gen.value_(block, 'DELTA') + syntax.end + '\n';
    return gen;
  };
})(typeof Blockly !== 'undefined' ? Blockly : require('blockly'));
