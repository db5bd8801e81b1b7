// The Scratch pages' texts in the four interface languages: every language has every text, with
// the same place markers, in its own words; the blocks, their choices and the categories show
// the language that the page address names, while the code they generate stays the same.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');

const common = path.join(__dirname, '..', '..', 'res', 'app', 'scratch', 'common');
const ScratchMsg = require(path.join(common, 'scratch-msg.js'));

// Texts that read the same in every language: a board's name, and the pin levels that the
// board's own documentation writes in capitals.
const SAME = { BOARD_ARDUINO: 'all', HIGH: ['ja', 'ko'], LOW: ['ja', 'ko'] };

const markers = (text) => (text.match(/%\d+/g) || []).sort().join(' ');

test('every language has every text, translated, with the same place markers', () => {
  const english = ScratchMsg.texts('en');
  assert.deepStrictEqual(ScratchMsg.languages.sort(), ['en', 'ja', 'ko', 'zh-hans']);
  for (const lang of ScratchMsg.languages.filter((l) => l !== 'en')) {
    const own = ScratchMsg.texts(lang);
    assert.deepStrictEqual(Object.keys(own).sort(), Object.keys(english).sort(), lang);
    for (const [key, text] of Object.entries(own)) {
      assert.ok(text.trim(), `${lang} ${key} is empty`);
      assert.strictEqual(markers(text), markers(english[key]), `${lang} ${key}: ${text}`);
      const same = SAME[key] === 'all' || (SAME[key] || []).includes(lang);
      if (!same)
        assert.notStrictEqual(text, english[key], `${lang} ${key} is the English text`);
    }
  }
});

test('the language comes from the page address', () => {
  for (const [search, lang] of [['?lang=ja', 'ja'], ['?x=1&lang=zh-hans', 'zh-hans'],
    ['?lang=ko#top', 'ko'], ['?lang=de', 'en'], ['', 'en'], [undefined, 'en']])
    assert.strictEqual(ScratchMsg.languageOf(search), lang, String(search));
});

test('blocks and categories in Japanese generate the same code', () => {
  ScratchMsg.use('ja');
  global.ScratchMsg = ScratchMsg;
  global.Blockly = require('blockly');
  require(path.join(common, 'arm-blocks.js'));
  require(path.join(common, 'generator-common.js'));
  require(path.join(common, '..', 'scratch-arduino', 'arduino-generator.js'));
  const ja = ScratchMsg.texts('ja');

  const categories = Blockly.rovanaToolbox('arduino_program').contents.map((c) => c.name);
  assert.deepStrictEqual(categories, [ja.CAT_PROGRAM, ja.CAT_ARM, ja.CAT_BOARD, ja.CAT_LOGIC,
    ja.CAT_LOOPS, ja.CAT_MATH, ja.CAT_TEXT, ja.CAT_VARIABLES]);

  const ws = new Blockly.Workspace();
  try {
    Blockly.serialization.workspaces.load({ blocks: { languageVersion: 0, blocks: [{
      type: 'arduino_program', x: 0, y: 0, inputs: { SETUP: { block: {
        type: 'arm_gripper', fields: { STATE: 'CLOSE' } } } } }] } }, ws);
    const gripper = ws.getBlocksByType('arm_gripper', false)[0];
    assert.strictEqual(gripper.toString(), 'グリッパーを 閉じる');
    assert.strictEqual(gripper.getField('STATE').getText(), ja.CLOSE);
    assert.strictEqual(ws.getBlocksByType('arduino_program', false)[0].tooltip,
      ja.ARDUINO_PROGRAM_TIP);
    assert.match(Blockly.arduinoGenerator.workspaceToCode(ws),
      /void setup\(\) \{\n  Serial1\.begin\(115200\);\n  armSend\("M3S1000"\);\n\}/);
  } finally {
    ws.dispose();
  }
});
