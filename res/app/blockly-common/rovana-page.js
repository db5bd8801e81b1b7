// The block page: its workspace and the web channel to the program.
//
// The program publishes one object, "content". It asks with signals and the page answers by
// calling its slots: getBlocklyCount -> recvBlocklyCount, getPythonCode -> recvForRunCode,
// saveBlockly -> recvSaveBlockly; LoadBlocklyXml and clearContent replace or empty the
// workspace, and each load is answered with recvBlocksLoaded (true when its blocks stand). The
// page also hands over the code of every change (recvUpdateCode), the line of
// the selected block for single steps (receJsLineCode), load errors (receiveJsError), and
// asks for the arm's pose for a pose block (the family's pose requests and answers).
(function (root, factory) {
    if (typeof module === 'object' && module.exports)
        module.exports = factory();
    else
        root.RovanaPage = factory();
}(this, function () {
    'use strict';

    // Workspace units left around the program when it is scrolled into view.
    var VIEW_MARGIN = 20;

    function createController(options) {
        var Blockly = options.Blockly;
        var generator = options.generator;
        var workspace = options.workspace;
        var content = options.content;
        var family = options.family;
        var msg = options.msg;
        var blocks = options.blocks;
        var stacks = options.Stacks.create({Blockly: Blockly, workspace: workspace, generator: generator});
        var pendingPose = null;
        var updateQueued = false;
        var selectedId = null;

        function code() {
            return blocks.PREAMBLE + stacks.code();
        }

        function xmlText() {
            return stacks.xmlText();
        }

        // Blockly's own parser falls back to reading a broken text as HTML and loads whatever
        // that gives; a block file that is not well-formed is reported instead.
        function parseXml(text) {
            var doc = new options.DOMParser().parseFromString(text, 'text/xml');
            var errors = doc && doc.getElementsByTagName('parsererror');
            if (!doc || !doc.documentElement || errors.length) {
                var detail = errors && errors.length ? errors[0].textContent.trim() : '';
                throw new Error(detail.replace(/\s+/g, ' ').slice(0, 300) || 'not well-formed XML');
            }
            return doc.documentElement;
        }

        function loadFailed(error) {
            var text = error && error.message ? error.message : String(error);
            content.receiveJsError(msg.LOAD_FAILED.replace('%1', text));
            return false;
        }

        function setResizes(enabled) {
            if (typeof workspace.setResizesEnabled === 'function')
                workspace.setResizesEnabled(enabled);
        }

        // Shows the start of the program: the top left corner of the blocks just right of
        // the toolbox and below the top edge, however wide the blocks are.
        function scrollToStart() {
            if (typeof workspace.getBlocksBoundingBox !== 'function' ||
                    (!workspace.getTopBlocks().length && !stacks.pending()))
                return;
            var box = workspace.getBlocksBoundingBox();
            workspace.scroll(-(box.left - VIEW_MARGIN) * workspace.scale,
                -(box.top - VIEW_MARGIN) * workspace.scale);
        }

        // Replaces the workspace with the XML. A text that does not parse leaves the
        // workspace as it was; one that fails while its blocks are built (an unknown block
        // type, nesting too deep to build) brings back what was there before.
        function loadXml(text) {
            var dom = null;
            if (String(text || '').trim() !== '') {
                try {
                    dom = parseXml(String(text));
                } catch (e) {
                    return loadFailed(e);
                }
            }
            var before = null;
            var beforeStacks = stacks.snapshot();
            try {
                before = Blockly.serialization.workspaces.save(workspace);
            } catch (ignored) {
                // Too deep to save: after a failed load the workspace stays empty.
            }
            // Without events: a file of a few hundred points loads in half the time, and
            // undo should not take a freshly opened file apart block by block anyway.
            setResizes(false);
            Blockly.Events.disable();
            var failure = null;
            try {
                workspace.clear();
                stacks.reset();
                if (dom)
                    stacks.load(dom);
            } catch (e) {
                failure = e;
                try {
                    workspace.clear();
                    stacks.reset();
                    if (before)
                        Blockly.serialization.workspaces.load(before, workspace);
                    stacks.restore(beforeStacks);
                } catch (ignored) {
                    workspace.clear();
                    stacks.reset();
                }
            } finally {
                Blockly.Events.enable();
                setResizes(true);
            }
            if (!failure) {
                scrollToStart();
                stacks.update();
            }
            if (typeof workspace.clearUndo === 'function')
                workspace.clearUndo();
            // The code of a big program takes a while: the blocks in view are drawn first.
            scheduleUpdate(stacks.pending() > 0);
            if (failure)
                return loadFailed(failure);
            return true;
        }

        function countBlocks() {
            return workspace.getAllBlocks(false).filter(function (b) {
                return !b.isShadow();
            }).length + stacks.unbuiltBlocks();
        }

        // The code of one block alone, without the blocks that follow it; empty for a block
        // that is no statement (a number, a function definition).
        function stepLine(block) {
            if (!block || (!block.previousConnection && !block.nextConnection))
                return '';
            generator.init(workspace);
            var line = generator.blockToCode(block, true);
            if (typeof line !== 'string')
                return '';
            return line.replace(/\n+$/, '');
        }

        function scheduleUpdate(afterPaint) {
            if (updateQueued)
                return;
            updateQueued = true;
            // After the next frame, or a moment later where a hidden view draws none.
            var later = afterPaint && typeof requestAnimationFrame === 'function' ?
                function (fn) {
                    var started = false;
                    var start = function () {
                        if (!started) {
                            started = true;
                            setTimeout(fn, 0);
                        }
                    };
                    requestAnimationFrame(start);
                    setTimeout(start, 250);
                } : function (fn) {
                    setTimeout(fn, 0);
                };
            later(function () {
                updateQueued = false;
                content.recvUpdateCode(code());
                // A changed selected block (a pose taken, a number typed) steps with its
                // new line.
                var selected = selectedId ? workspace.getBlockById(selectedId) : null;
                if (selected)
                    content.receJsLineCode(stepLine(selected));
            });
        }

        function onWorkspaceChange(event) {
            if (event.type === Blockly.Events.VIEWPORT_CHANGE) {
                stacks.scheduleUpdate();
                return;
            }
            if (!event.isUiEvent)
                stacks.noteChange(event);
            if (event.type === Blockly.Events.SELECTED) {
                var block = event.newElementId ? workspace.getBlockById(event.newElementId) : null;
                selectedId = block ? block.id : null;
                content.receJsLineCode(stepLine(block));
                return;
            }
            if (event.isUiEvent)
                return;
            if (event.type === Blockly.Events.BLOCK_CREATE) {
                (event.ids || []).forEach(function (id) {
                    var created = workspace.getBlockById(id);
                    if (created && created.fromToolbox) {
                        created.fromToolbox = false;
                        requestPose(created);
                    }
                });
            }
            scheduleUpdate();
        }

        function requestPose(block) {
            var angle = block.type === 'TurnTo';
            var values = blocks.AXIS_INPUTS.slice(0, family.requestValues).map(function (name) {
                return blocks.inputNumber(block, name);
            });
            pendingPose = {id: block.id, angle: angle};
            var request = content[angle ? family.angleRequest : family.cartesianRequest];
            request.apply(content, values);
        }

        function answerPose(angle) {
            return function () {
                var values = Array.prototype.slice.call(arguments);
                var pending = pendingPose;
                if (!pending || pending.angle !== angle)
                    return;
                pendingPose = null;
                var block = workspace.getBlockById(pending.id);
                if (!block)
                    return;
                Blockly.Events.setGroup(true);
                try {
                    blocks.axisInputs(family).forEach(function (name, i) {
                        blocks.setInputNumber(block, name, Number(values[i]));
                    });
                } finally {
                    Blockly.Events.setGroup(false);
                }
            };
        }

        blocks.hooks.requestPose = requestPose;
        content.LoadBlocklyXml.connect(function (text) {
            var loaded = loadXml(text);
            // The program takes a block file as its current file only once its blocks stand.
            if (typeof content.recvBlocksLoaded === 'function')
                content.recvBlocksLoaded(loaded);
        });
        content.getBlocklyCount.connect(function () {
            content.recvBlocklyCount(countBlocks());
        });
        content.clearContent.connect(function () {
            workspace.clear();
            stacks.reset();
        });
        content.getPythonCode.connect(function () {
            content.recvForRunCode(code());
        });
        content.saveBlockly.connect(function () {
            content.recvSaveBlockly(xmlText());
        });
        content[family.angleAnswer].connect(answerPose(true));
        content[family.cartesianAnswer].connect(answerPose(false));
        workspace.addChangeListener(onWorkspaceChange);
        scheduleUpdate();

        return {
            code: code,
            xmlText: xmlText,
            loadXml: loadXml,
            stepLine: stepLine,
            requestPose: requestPose
        };
    }

    function loadScript(document, src) {
        return new Promise(function (resolve, reject) {
            var script = document.createElement('script');
            script.src = src;
            script.onload = resolve;
            script.onerror = function () {
                reject(new Error('cannot load ' + src));
            };
            document.head.appendChild(script);
        });
    }

    // The program's signals that the page listens to.
    function signalsOf(family) {
        return ['LoadBlocklyXml', 'getBlocklyCount', 'clearContent', 'getPythonCode', 'saveBlockly',
            family.angleAnswer, family.cartesianAnswer];
    }

    // The channel object as the controller sees it: its slots, and its signals held back in
    // order until the workspace exists, so that a file the program opens while the page is
    // still starting is not lost.
    function heldContent(content, signals) {
        var handlers = {};
        var held = [];
        var view = Object.create(content);
        signals.forEach(function (name) {
            handlers[name] = [];
            view[name] = {
                connect: function (fn) {
                    handlers[name].push(fn);
                }
            };
            content[name].connect(function () {
                var args = Array.prototype.slice.call(arguments);
                if (held)
                    held.push([name, args]);
                else
                    dispatch(name, args);
            });
        });
        function dispatch(name, args) {
            handlers[name].forEach(function (fn) {
                fn.apply(null, args);
            });
        }
        view.release = function () {
            var pending = held;
            held = null;
            pending.forEach(function (signal) {
                dispatch(signal[0], signal[1]);
            });
        };
        return view;
    }

    // The arm family of a page by the folder the program loads it from.
    function familyOf(pathname) {
        var folder = String(pathname).split('/').slice(-2, -1)[0];
        return {'blockly-Q6': 'four', 'blockly-3axis': 'three'}[folder] || 'six';
    }

    // Starts the page, called from its head: the channel at once, so the program's first
    // signals are not missed; the workspace in #blocklyDiv once the document and the
    // language's messages are there. The family's page folders share the one index.html.
    // Opened on its own, without the program, the page is an editor without a host.
    function boot(window) {
        var blocks = window.RovanaBlocks;
        var family = blocks.FAMILIES[familyOf(decodeURIComponent(window.location.pathname))];
        var lang = window.RovanaMsg.languageOf(window.location.search);
        var msg = window.RovanaMsg.texts(lang);
        var font = window.RovanaMsg.fontFamily(lang);
        window.document.documentElement.lang = lang;
        window.document.documentElement.style.setProperty('--rovana-font', font);

        var qt = window.qt;
        var channel = new Promise(function (resolve) {
            if (typeof window.QWebChannel !== 'function' || !qt || !qt.webChannelTransport) {
                resolve(null);
                return;
            }
            new window.QWebChannel(qt.webChannelTransport, function (ch) {
                resolve(heldContent(ch.objects.content, signalsOf(family)));
            });
        });
        var parsed = new Promise(function (resolve) {
            if (window.document.readyState === 'loading')
                window.document.addEventListener('DOMContentLoaded', resolve);
            else
                resolve();
        });
        var workspace = parsed.then(function () {
            return loadScript(window.document, '../vendor/blockly/msg/' + lang + '.js');
        }).then(function () {
            blocks.install(window.Blockly, window.python.pythonGenerator, family, msg);
            return window.Blockly.inject('blocklyDiv', {
                toolbox: blocks.toolbox(family, msg),
                // The blocks' texts are drawn and measured in the language's font.
                theme: window.Blockly.Theme.defineTheme('rovana-' + lang, {
                    base: window.Blockly.Themes.Classic, fontStyle: {family: font}}),
                media: '../vendor/blockly/media/',
                sounds: false,
                trashcan: true,
                grid: {spacing: 20, length: 3, colour: '#ddd', snap: true},
                zoom: {controls: true, wheel: true, startScale: 0.8, maxScale: 3, minScale: 0.3},
                move: {scrollbars: true, drag: true, wheel: false}
            });
        });
        return Promise.all([channel, workspace]).then(function (ready) {
            var content = ready[0];
            var started = {workspace: ready[1], controller: null};
            if (!content)
                return started;
            started.controller = createController({
                Blockly: window.Blockly,
                generator: window.python.pythonGenerator,
                workspace: ready[1],
                content: content,
                family: family,
                msg: msg,
                blocks: blocks,
                Stacks: window.RovanaStacks,
                DOMParser: window.DOMParser
            });
            content.release();
            return started;
        }).then(function (started) {
            // The running page, for tests and benchmarks that look into it.
            window.RovanaPage.current = started;
            return started;
        });
    }

    return {createController: createController, familyOf: familyOf, boot: boot};
}));
