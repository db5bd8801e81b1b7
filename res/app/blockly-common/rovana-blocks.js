// The arm blocks of the block pages, their toolbox and their Python code.
//
// Block types, field names and values are those of the block files and of the point-file
// converter: MoveTo and TurnTo (fields "motion" MOVJ/MOVL/JUMP and "location"
// absolute/relative, number inputs x y z rx ry rz f, as many axes as the family has),
// Delay (t), Gripper and SuctionCup (a field named after the block holding On/Off),
// SliderMoveTo (d, f) and ConveyorMoveTo ("location", d, f). The code calls the api object of
// the family's kelvary module.
(function (root, factory) {
    if (typeof module === 'object' && module.exports)
        module.exports = factory();
    else
        root.RovanaBlocks = factory();
}(this, function () {
    'use strict';

    var AXIS_INPUTS = ['x', 'y', 'z', 'rx', 'ry', 'rz'];

    // Pose requests: the six- and four-axis pages ask with six values, the three-axis page
    // with three; the host answers on the matching signal.
    var FAMILIES = {
        six: {
            axes: 6,
            jointLabels: ['J1', 'J2', 'J3', 'J4', 'J5', 'J6'],
            poseLabels: ['X', 'Y', 'Z', 'RX', 'RY', 'RZ'],
            requestValues: 6,
            angleRequest: 'getRovanaAngle', angleAnswer: 'setBlocklyAngle',
            cartesianRequest: 'getRovanaCartesian', cartesianAnswer: 'setBlocklyCartesian'
        },
        four: {
            axes: 4,
            jointLabels: ['J1', 'J2', 'J3', 'J4'],
            poseLabels: ['X', 'Y', 'Z', 'R'],
            requestValues: 6,
            angleRequest: 'getRovanaAngle', angleAnswer: 'setBlocklyAngle',
            cartesianRequest: 'getRovanaCartesian', cartesianAnswer: 'setBlocklyCartesian'
        },
        three: {
            axes: 3,
            jointLabels: ['J1', 'J2', 'J3'],
            poseLabels: ['X', 'Y', 'Z'],
            requestValues: 3,
            angleRequest: 'get3AxisRovanaAngle', angleAnswer: 'set3AxisBlocklyAngle',
            cartesianRequest: 'get3AxisRovanaCartesian', cartesianAnswer: 'set3AxisBlocklyCartesian'
        }
    };

    // What the host's single-step run also puts in front of a step line.
    var PREAMBLE = 'from kelvary import *\nfrom time import sleep\napi=Kelvary()\n';

    var COLOUR_ARM = 210;
    var COLOUR_TOOL = 20;
    var COLOUR_AXIS = 290;
    var COLOUR_TIME = 120;

    // A crosshair, drawn here so the page needs no image file and fetches nothing.
    var POSE_ICON = 'data:image/svg+xml;charset=utf-8,' + encodeURIComponent(
        '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">' +
        '<circle cx="8" cy="8" r="5" fill="none" stroke="#fff" stroke-width="1.6"/>' +
        '<path d="M8 0v5M8 11v5M0 8h5M11 8h5" stroke="#fff" stroke-width="1.6"/></svg>');

    function axisInputs(family) {
        return AXIS_INPUTS.slice(0, family.axes);
    }

    function number(value) {
        return {shadow: {type: 'math_number', fields: {NUM: value}}};
    }

    // The number a value input holds when it is a plain number block, else 0.
    function inputNumber(block, name) {
        var target = block.getInputTargetBlock(name);
        if (!target || target.type !== 'math_number')
            return 0;
        var value = Number(target.getFieldValue('NUM'));
        return isFinite(value) ? value : 0;
    }

    function setInputNumber(block, name, value) {
        var target = block.getInputTargetBlock(name);
        if (target && target.type === 'math_number' && typeof value === 'number' && isFinite(value))
            target.setFieldValue(value, 'NUM');
    }

    // What every arm block is: a statement of the given colour and tool tip.
    function statement(block, colour, tooltip) {
        block.setPreviousStatement(true);
        block.setNextStatement(true);
        block.setColour(colour);
        block.setTooltip(tooltip);
    }

    // Hooks that the page fills in: what a pose block does when asked for the arm's pose.
    var hooks = {requestPose: null};

    function install(Blockly, generator, family, msg) {
        var pointTypes = {MoveTo: family.poseLabels, TurnTo: family.jointLabels};

        Object.keys(pointTypes).forEach(function (type) {
            var labels = pointTypes[type];
            Blockly.Blocks[type] = {
                init: function () {
                    var block = this;
                    var head = this.appendDummyInput('HEAD')
                        .appendField(type === 'MoveTo' ? msg.MOVE_TO : msg.TURN_TO)
                        .appendField(new Blockly.FieldDropdown([
                            ['MOVJ', 'MOVJ'], ['MOVL', 'MOVL'], ['JUMP', 'JUMP']]), 'motion')
                        .appendField(new Blockly.FieldDropdown([
                            [msg.ABSOLUTE, 'absolute'], [msg.RELATIVE, 'relative']]), 'location');
                    head.appendField(new Blockly.FieldImage(POSE_ICON, 16, 16, msg.TAKE_POSE,
                        function () {
                            if (!block.isInFlyout && hooks.requestPose)
                                hooks.requestPose(block);
                        }));
                    // Every block keeps all six axis inputs, so that the six values of a
                    // converted point (and the speed after them) load and save unchanged;
                    // those the arm does not have are hidden and left out of the code.
                    AXIS_INPUTS.forEach(function (name, i) {
                        var input = block.appendValueInput(name).setCheck('Number');
                        if (i < family.axes)
                            input.appendField(labels[i]);
                        else
                            input.setVisible(false);
                        // Six axes and the speed in one row are wider than the block view:
                        // the last three and the speed go on a second row.
                        if (i === 2 && family.axes > 4)
                            block.appendEndRowInput();
                    });
                    this.appendValueInput('f').setCheck('Number').appendField(msg.SPEED);
                    this.setInputsInline(true);
                    statement(this, COLOUR_ARM, type === 'MoveTo' ? msg.MOVE_TO_TIP : msg.TURN_TO_TIP);
                },
                // A block dragged out of the toolbox is marked (the toolbox hands its
                // blocks over as saved state), so that it takes the arm's pose once placed.
                saveExtraState: function () {
                    return this.isInFlyout ? {fromToolbox: true} : null;
                },
                loadExtraState: function (state) {
                    this.fromToolbox = !!(state && state.fromToolbox);
                },
                customContextMenu: function (options) {
                    var block = this;
                    if (this.isInFlyout)
                        return;
                    options.push({
                        text: msg.TAKE_POSE,
                        enabled: true,
                        callback: function () {
                            if (hooks.requestPose)
                                hooks.requestPose(block);
                        }
                    });
                }
            };
        });

        Blockly.Blocks.Home = {
            init: function () {
                this.appendDummyInput().appendField(msg.HOME);
                statement(this, COLOUR_ARM, msg.HOME_TIP);
            }
        };

        Blockly.Blocks.Delay = {
            init: function () {
                var parts = msg.DELAY.split('%1');
                this.appendValueInput('t').setCheck('Number').appendField(parts[0].trim());
                this.appendDummyInput().appendField((parts[1] || '').trim());
                this.setInputsInline(true);
                statement(this, COLOUR_TIME, msg.DELAY_TIP);
            }
        };

        [['Gripper', msg.GRIPPER, msg.GRIPPER_TIP], ['SuctionCup', msg.SUCTION, msg.SUCTION_TIP]]
            .forEach(function (tool) {
                Blockly.Blocks[tool[0]] = {
                    init: function () {
                        this.appendDummyInput()
                            .appendField(tool[1])
                            .appendField(new Blockly.FieldDropdown([
                                [msg.ON, 'On'], [msg.OFF, 'Off']]), tool[0]);
                        statement(this, COLOUR_TOOL, tool[2]);
                    }
                };
            });

        Blockly.Blocks.SliderMoveTo = {
            init: function () {
                this.appendValueInput('d').setCheck('Number').appendField(msg.SLIDER + ' ' + msg.DISTANCE);
                this.appendValueInput('f').setCheck('Number').appendField(msg.SPEED);
                this.setInputsInline(true);
                statement(this, COLOUR_AXIS, msg.SLIDER_TIP);
            }
        };

        Blockly.Blocks.ConveyorMoveTo = {
            init: function () {
                this.appendDummyInput()
                    .appendField(msg.CONVEYOR)
                    .appendField(new Blockly.FieldDropdown([
                        [msg.RELATIVE, 'relative'], [msg.ABSOLUTE, 'absolute']]), 'location');
                this.appendValueInput('d').setCheck('Number').appendField(msg.DISTANCE);
                this.appendValueInput('f').setCheck('Number').appendField(msg.SPEED);
                this.setInputsInline(true);
                statement(this, COLOUR_AXIS, msg.CONVEYOR_TIP);
            }
        };

        installGenerators(generator, family);
    }

    function installGenerators(generator, family) {
        var NONE = 99; // the generator's lowest precedence: each argument stands alone
        // A variable or function the user names api (or after what the preamble imports)
        // is renamed rather than replacing the arm.
        generator.addReservedWords('api,Kelvary,sleep,RED,GREEN,BLUE');
        function arg(block, name, fallback) {
            return generator.valueToCode(block, name, NONE) || fallback;
        }
        function motionWords(block) {
            var motion = block.getFieldValue('motion');
            return motion === 'MOVL' ? ', linear=True' : motion === 'JUMP' ? ', jump=True' : '';
        }
        function pointCode(block, absoluteCall, relativeCall) {
            var values = axisInputs(family).map(function (name) {
                return arg(block, name, '0');
            });
            var call = block.getFieldValue('location') === 'relative' ? relativeCall : absoluteCall;
            return 'api.' + call + '(' + values.join(', ') + ', speed=' + arg(block, 'f', '2000') +
                motionWords(block) + ')\n';
        }
        var forBlock = generator.forBlock;
        forBlock.MoveTo = function (block) {
            return pointCode(block, 'move_to', 'move_by');
        };
        forBlock.TurnTo = function (block) {
            return pointCode(block, 'move_joints', 'move_joints_by');
        };
        forBlock.Home = function () {
            return 'api.home_simultaneous()\n';
        };
        forBlock.Delay = function (block) {
            return 'api.wait(' + arg(block, 't', '0') + ')\n';
        };
        forBlock.Gripper = function (block) {
            return 'api.gripper(' + (block.getFieldValue('Gripper') === 'On' ? 'True' : 'False') + ')\n';
        };
        forBlock.SuctionCup = function (block) {
            return 'api.suction(' + (block.getFieldValue('SuctionCup') === 'On' ? 'True' : 'False') + ')\n';
        };
        forBlock.SliderMoveTo = function (block) {
            return 'api.slider_to(' + arg(block, 'd', '0') + ', speed=' + arg(block, 'f', '2000') + ')\n';
        };
        forBlock.ConveyorMoveTo = function (block) {
            var relative = block.getFieldValue('location') !== 'absolute';
            return 'api.conveyor(' + arg(block, 'd', '0') + ', speed=' + arg(block, 'f', '2000') +
                ', relative=' + (relative ? 'True' : 'False') + ')\n';
        };
        // The script's standard output is nowhere to be seen; the module's log reaches the
        // script pane.
        forBlock.text_print = function (block) {
            return 'api.log(' + arg(block, 'TEXT', "''") + ')\n';
        };
        walkChainsWithALoop(generator);
    }

    // blockly's generator takes the code of a block's next block by recursion, one level per
    // statement: a taught program of thousands of points runs out of stack. Each block's code
    // is taken alone here and the chain after it walked with a loop, which gives the same
    // text: a disabled block is left out and the blocks after it still follow.
    function walkChainsWithALoop(generator) {
        var scrubOne = generator.scrub_;
        generator.scrub_ = function (block, code, thisOnly) {
            var text = scrubOne.call(this, block, code, true);
            if (thisOnly)
                return text;
            for (var next = block.getNextBlock(); next; next = next.getNextBlock())
                text += this.blockToCode(next, true);
            return text;
        };
    }

    function pointBlock(type, family, values, speed, motion) {
        var inputs = {};
        axisInputs(family).forEach(function (name, i) {
            inputs[name] = number(values[i] || 0);
        });
        inputs.f = number(speed);
        return {kind: 'block', type: type, fields: {motion: motion, location: 'absolute'}, inputs: inputs};
    }

    function category(name, colour, contents) {
        return {kind: 'category', name: name, colour: String(colour), contents: contents};
    }

    function toolbox(family, msg) {
        var home = {six: [200, 0, 150, 0, 0, 0], four: [200, 0, 120, 0], three: [180, 0, 100]}[
            family.axes === 6 ? 'six' : family.axes === 4 ? 'four' : 'three'];
        return {
            kind: 'categoryToolbox',
            contents: [
                category(msg.CAT_ARM, COLOUR_ARM, [
                    pointBlock('MoveTo', family, home, 2000, 'MOVJ'),
                    pointBlock('TurnTo', family, [], 2000, 'MOVJ'),
                    {kind: 'block', type: 'Home'}
                ]),
                category(msg.CAT_TOOL, COLOUR_TOOL, [
                    {kind: 'block', type: 'SuctionCup', fields: {SuctionCup: 'On'}},
                    {kind: 'block', type: 'Gripper', fields: {Gripper: 'On'}}
                ]),
                category(msg.CAT_AXIS, COLOUR_AXIS, [
                    {kind: 'block', type: 'SliderMoveTo', inputs: {d: number(0), f: number(2000)}},
                    {kind: 'block', type: 'ConveyorMoveTo', inputs: {d: number(100), f: number(2000)}}
                ]),
                category(msg.CAT_TIME, COLOUR_TIME, [
                    {kind: 'block', type: 'Delay', inputs: {t: number(1)}}
                ]),
                {kind: 'sep'},
                category(msg.CAT_LOGIC, 210, ['controls_if', 'logic_compare', 'logic_operation',
                    'logic_negate', 'logic_boolean'].map(standard)),
                category(msg.CAT_LOOPS, 120, [
                    {kind: 'block', type: 'controls_repeat_ext', inputs: {TIMES: number(3)}},
                    standard('controls_whileUntil'),
                    {kind: 'block', type: 'controls_for', inputs: {
                        FROM: number(1), TO: number(10), BY: number(1)}},
                    standard('controls_flow_statements')
                ]),
                category(msg.CAT_MATH, 230, [
                    {kind: 'block', type: 'math_number', fields: {NUM: 0}},
                    {kind: 'block', type: 'math_arithmetic', inputs: {A: number(1), B: number(1)}},
                    standard('math_single'), standard('math_round'),
                    {kind: 'block', type: 'math_modulo', inputs: {DIVIDEND: number(64), DIVISOR: number(10)}}
                ]),
                category(msg.CAT_TEXT, 160, [
                    standard('text'),
                    standard('text_join'),
                    {kind: 'block', type: 'text_print', inputs: {TEXT: {shadow: {type: 'text', fields: {TEXT: 'abc'}}}}}
                ]),
                {kind: 'category', name: msg.CAT_VARIABLES, colour: '330', custom: 'VARIABLE'},
                {kind: 'category', name: msg.CAT_FUNCTIONS, colour: '290', custom: 'PROCEDURE'}
            ]
        };
    }

    function standard(type) {
        return {kind: 'block', type: type};
    }

    return {
        FAMILIES: FAMILIES,
        AXIS_INPUTS: AXIS_INPUTS,
        PREAMBLE: PREAMBLE,
        hooks: hooks,
        axisInputs: axisInputs,
        inputNumber: inputNumber,
        setInputNumber: setInputNumber,
        install: install,
        toolbox: toolbox
    };
}));
