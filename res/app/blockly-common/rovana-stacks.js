// Big programs on the block page.
//
// A taught program of thousands of points is tens of thousands of blocks, and every drawn
// block costs the page milliseconds to build and tens of kilobytes to keep: ten thousand
// points would take gigabytes. So in a big document, each top-level stack made only of arm
// blocks with plain numbers (what the point-file converter writes) is kept as its XML, with
// its place and its size, and built only while it is in or near the view; once far out of
// sight, and still as it was built, it is taken down again. Its code comes from a workspace
// that draws nothing, once. The program's code, its saved XML and its block count take every
// stack, built or not, in the order of their places, as blockly orders stacks.
//
// A stack that the user changes (an edit, a move, a block taken out or dropped onto it)
// becomes an ordinary part of the workspace for good, and is never taken down.
(function (root, factory) {
    if (typeof module === 'object' && module.exports)
        module.exports = factory();
    else
        root.RovanaStacks = factory();
}(this, function () {
    'use strict';

    // Statement blocks whose inputs are inline numbers: their height does not depend on
    // their values, and their code on nothing outside the stack.
    var ARM_TYPES = {
        MoveTo: true, TurnTo: true, Home: true, Delay: true, Gripper: true, SuctionCup: true,
        SliderMoveTo: true, ConveyorMoveTo: true
    };
    var BLOCK_ATTRIBUTES = {type: true, id: true, x: true, y: true};

    // Documents with fewer block and shadow elements are built whole, as blockly loads them.
    var MIN_ELEMENTS = 400;
    // Workspace units: where stacks without a place start, the gap between stacks (above the
    // snap radius of 28, so they never join or bump), the grid they are aligned to.
    var START = 20;
    var STACK_GAP = 60;
    var GRID = 20;
    // Stacks are built within half a view's height (at least NEAR units) above and below the
    // view, so that scrolling finds them there, and taken down beyond FAR view heights.
    var NEAR = 300;
    var FAR = 3;

    function named(node) {
        return node.nodeName.toLowerCase();
    }

    function hasPlace(element) {
        return isFinite(parseInt(element.getAttribute('x'), 10)) &&
            isFinite(parseInt(element.getAttribute('y'), 10));
    }

    // A value input holding one number shadow and nothing else.
    function plainNumber(value) {
        var shadow = value.firstElementChild;
        if (!shadow || shadow.nextElementSibling || named(shadow) !== 'shadow' ||
                shadow.getAttribute('type') !== 'math_number')
            return false;
        for (var field = shadow.firstElementChild; field; field = field.nextElementSibling) {
            if (named(field) !== 'field' || field.getAttribute('name') !== 'NUM')
                return false;
        }
        return true;
    }

    // The blocks of a stack of arm blocks, top first, or null for any other stack. The chain
    // is walked with a loop: it nests one level deeper per block.
    function armChain(element) {
        var chain = [];
        for (var block = element; block;) {
            if (!ARM_TYPES.hasOwnProperty(block.getAttribute('type')))
                return null;
            for (var a = 0; a < block.attributes.length; ++a) {
                if (!BLOCK_ATTRIBUTES.hasOwnProperty(block.attributes[a].name))
                    return null;
            }
            var next = null;
            for (var child = block.firstElementChild; child; child = child.nextElementSibling) {
                var name = named(child);
                if (name === 'field' || (name === 'value' && plainNumber(child)))
                    continue;
                if (name !== 'next' || next)
                    return null;
                next = child.firstElementChild;
                if (!next || next.nextElementSibling || named(next) !== 'block')
                    return null;
            }
            chain.push(block);
            block = next;
        }
        return chain;
    }

    function create(options) {
        var Blockly = options.Blockly;
        var workspace = options.workspace;
        var generator = options.generator;
        var entries = [];
        var sizes = {};
        var scratch = null;
        var updateTimer = null;

        // What the view's scroll bars and blockly's order of stacks see of the stacks not
        // built: one rectangle around them.
        var region = {
            getBoundingRectangle: function () {
                var box = null;
                entries.forEach(function (entry) {
                    if (entry.block)
                        return;
                    if (!box) {
                        box = new Blockly.utils.Rect(entry.top, entry.top + entry.height,
                            entry.left, entry.left + entry.width);
                        return;
                    }
                    box.top = Math.min(box.top, entry.top);
                    box.bottom = Math.max(box.bottom, entry.top + entry.height);
                    box.left = Math.min(box.left, entry.left);
                    box.right = Math.max(box.right, entry.left + entry.width);
                });
                return box || new Blockly.utils.Rect(0, 0, 0, 0);
            },
            moveBy: function () {}
        };
        var regionShown = false;

        function showRegion() {
            var wanted = entries.some(function (entry) {
                return !entry.block;
            });
            if (wanted !== regionShown && typeof workspace.addTopBoundedElement === 'function') {
                if (wanted)
                    workspace.addTopBoundedElement(region);
                else
                    workspace.removeTopBoundedElement(region);
                regionShown = wanted;
            }
        }

        function notch() {
            return workspace.getRenderer().getConstants().NOTCH_HEIGHT;
        }

        // The drawn size of a block of a type, from one block of the document built alone.
        function sizeOf(element) {
            var type = element.getAttribute('type');
            if (!sizes[type]) {
                var single = element.cloneNode(true);
                for (var child = single.firstElementChild; child;) {
                    var following = child.nextElementSibling;
                    if (named(child) === 'next')
                        single.removeChild(child);
                    child = following;
                }
                var block = Blockly.Xml.domToBlock(single, workspace);
                sizes[type] = {height: block.height, width: block.width};
                block.dispose(false);
            }
            return sizes[type];
        }

        function estimate(entry) {
            var height = 0;
            var width = 0;
            entry.chain.forEach(function (element, i) {
                var size = sizeOf(element);
                height += size.height - (i ? notch() : 0);
                width = Math.max(width, size.width);
            });
            entry.height = height;
            entry.width = width;
        }

        function elementCount(dom) {
            return dom.getElementsByTagName('block').length + dom.getElementsByTagName('shadow').length;
        }

        // Loads a parsed document into the cleared workspace, as blockly's domToWorkspace
        // does, with the stacks of arm blocks of a big document kept unbuilt. Stacks without a
        // place go below the others, one under the other in the order of the file: the order
        // in which their code runs. Call it with events off.
        function load(dom) {
            reset();
            var big = elementCount(dom) >= MIN_ELEMENTS;
            var items = [];
            for (var element = dom.firstElementChild; element; element = element.nextElementSibling) {
                if (named(element) === 'block') {
                    items.push({element: element, placed: hasPlace(element),
                        chain: big ? armChain(element) : null, block: null});
                }
            }
            items.forEach(function (item) {
                if (item.chain)
                    dom.removeChild(item.element);
            });
            var ids = Blockly.Xml.domToWorkspace(dom, workspace);
            var k = 0;
            items.forEach(function (item) {
                if (!item.chain)
                    item.block = workspace.getBlockById(ids[k++]) || null;
            });

            var placedBoxes = [];
            items.forEach(function (item) {
                if (!item.placed)
                    return;
                if (item.block) {
                    placedBoxes.push(item.block.getBoundingRectangle());
                    return;
                }
                var entry = addEntry(item.element, item.chain, false);
                entry.left = parseInt(item.element.getAttribute('x'), 10);
                entry.top = parseInt(item.element.getAttribute('y'), 10);
                placedBoxes.push(new Blockly.utils.Rect(entry.top, entry.top + entry.height,
                    entry.left, entry.left + entry.width));
            });
            var left = START;
            var top = START;
            placedBoxes.forEach(function (box, n) {
                left = n ? Math.min(left, box.left) : box.left;
                top = n ? Math.max(top, box.bottom + STACK_GAP) : box.bottom + STACK_GAP;
            });
            items.forEach(function (item) {
                if (item.placed)
                    return;
                top = Math.ceil(top / GRID) * GRID;
                if (item.block) {
                    var at = item.block.getRelativeToSurfaceXY();
                    item.block.moveBy(left - at.x, top - at.y);
                    top = item.block.getBoundingRectangle().bottom + STACK_GAP;
                } else {
                    var entry = addEntry(item.element, item.chain, true);
                    entry.left = left;
                    entry.top = top;
                    top += entry.height + STACK_GAP;
                }
            });
            showRegion();
        }

        function addEntry(element, chain, column) {
            var entry = {
                element: element, chain: chain, column: column, left: 0, top: 0, height: 0,
                width: 0, block: null, count: 0, code: null
            };
            estimate(entry);
            entries.push(entry);
            return entry;
        }

        function build(entry) {
            var block = Blockly.Xml.domToBlock(entry.element, workspace);
            var at = block.getRelativeToSurfaceXY();
            block.moveBy(entry.left - at.x, entry.top - at.y);
            entry.block = block;
            entry.count = block.getDescendants(false).length;
            var size = block.getHeightWidth();
            var grown = size.height - entry.height;
            entry.height = size.height;
            entry.width = size.width;
            // Sizes come from one block of each type; should a stack still differ, the
            // stacks below it in its column keep their gap.
            if (grown && entry.column) {
                entries.forEach(function (other) {
                    if (other === entry || !other.column || other.top <= entry.top)
                        return;
                    other.top += grown;
                    if (other.block)
                        other.block.moveBy(0, grown);
                });
            }
        }

        function selectedRoot() {
            var selected = Blockly.common && Blockly.common.getSelected ? Blockly.common.getSelected() : null;
            return selected && selected.getRootBlock ? selected.getRootBlock() : null;
        }

        // Builds the stacks in or near the view and takes down the untouched ones far from it.
        function update() {
            if (!entries.length)
                return;
            var view = workspace.getMetricsManager().getViewMetrics(true);
            var reach = Math.max(view.height / 2, NEAR);
            var nearTop = view.top - reach;
            var nearBottom = view.top + view.height + reach;
            var far = FAR * Math.max(view.height, NEAR);
            var farTop = view.top - far;
            var farBottom = view.top + view.height + far;
            var keep = selectedRoot();
            var dragging = typeof workspace.isDragging === 'function' && workspace.isDragging();
            var changed = false;
            Blockly.Events.disable();
            try {
                entries.forEach(function (entry) {
                    var top = entry.top;
                    var bottom = entry.top + entry.height;
                    if (!entry.block && bottom >= nearTop && top <= nearBottom) {
                        build(entry);
                        changed = true;
                    } else if (entry.block && !dragging && entry.block !== keep &&
                            (bottom < farTop || top > farBottom)) {
                        entry.block.dispose(false);
                        entry.block = null;
                        changed = true;
                    }
                });
            } finally {
                Blockly.Events.enable();
            }
            if (changed) {
                showRegion();
                workspace.resizeContents();
            }
        }

        function scheduleUpdate() {
            if (!entries.length || updateTimer !== null)
                return;
            updateTimer = setTimeout(function () {
                updateTimer = null;
                update();
            }, 80);
        }

        function release(entry) {
            entries.splice(entries.indexOf(entry), 1);
            showRegion();
        }

        // A change the user made to a built stack makes it ordinary.
        function noteChange(event) {
            if (!entries.length || event.isUiEvent)
                return;
            if (event.type === Blockly.Events.VIEWPORT_CHANGE)
                return;
            var touched = [];
            [event.blockId, event.newParentId, event.oldParentId].forEach(function (id) {
                var block = id ? workspace.getBlockById(id) : null;
                var root = block ? block.getRootBlock() : null;
                entries.forEach(function (entry) {
                    if (entry.block && (entry.block === root || entry.block.id === id))
                        touched.push(entry);
                });
            });
            // A block deleted from inside a stack leaves nothing to look up: the stack's
            // block count tells.
            entries.forEach(function (entry) {
                if (entry.block && (entry.block.isDisposed() || entry.block.getParent() ||
                        entry.block.getDescendants(false).length !== entry.count))
                    touched.push(entry);
            });
            touched.forEach(function (entry) {
                if (entries.indexOf(entry) >= 0)
                    release(entry);
            });
        }

        // The code of a stack not built, made in a workspace that draws nothing.
        function codeOf(entry) {
            if (entry.code === null) {
                scratch = scratch || new Blockly.Workspace();
                Blockly.Events.disable();
                try {
                    var block = Blockly.Xml.domToBlock(entry.element, scratch);
                    generator.init(scratch);
                    var line = generator.blockToCode(block);
                    generator.finish('');
                    entry.code = Array.isArray(line) ? line[0] : line;
                    block.dispose(false);
                } finally {
                    Blockly.Events.enable();
                }
            }
            return entry.code;
        }

        // The workspace's code as blockly's workspaceToCode makes it, with the stacks not
        // built in their places among the others.
        function code() {
            var unbuilt = entries.filter(function (entry) {
                return !entry.block;
            });
            unbuilt.forEach(codeOf);
            var offset = Math.sin(Blockly.utils.math.toRadians(Blockly.Workspace.SCAN_ANGLE)) *
                (workspace.RTL ? -1 : 1);
            var items = workspace.getTopBlocks(false).map(function (block) {
                var at = block.getRelativeToSurfaceXY();
                return {key: at.y + offset * at.x, block: block};
            }).concat(unbuilt.map(function (entry) {
                return {key: entry.top + offset * entry.left, text: entry.code};
            }));
            items.sort(function (a, b) {
                return a.key - b.key;
            });
            generator.init(workspace);
            var parts = [];
            items.forEach(function (item) {
                var line = item.block ? generator.blockToCode(item.block) : item.text;
                if (Array.isArray(line))
                    line = line[0];
                if (!line)
                    return;
                if (item.block && item.block.outputConnection) {
                    line = generator.scrubNakedValue(line);
                    if (generator.STATEMENT_PREFIX && !item.block.suppressPrefixSuffix)
                        line = generator.injectId(generator.STATEMENT_PREFIX, item.block) + line;
                    if (generator.STATEMENT_SUFFIX && !item.block.suppressPrefixSuffix)
                        line = line + generator.injectId(generator.STATEMENT_SUFFIX, item.block);
                }
                parts.push(line);
            });
            var text = generator.finish(parts.join('\n'));
            return text.replace(/^\s+\n/, '').replace(/\n\s+$/, '\n').replace(/[ \t]+\n/g, '\n');
        }

        // The workspace's XML text with the stacks not built in it, each at its place.
        function xmlText() {
            var text = Blockly.Xml.domToPrettyText(Blockly.Xml.workspaceToDom(workspace));
            var rest = '';
            entries.forEach(function (entry) {
                if (entry.block)
                    return;
                // A copy on its own, which reads as a block of the document it joins.
                var element = entry.element.cloneNode(true);
                element.setAttribute('x', String(Math.round(entry.left)));
                element.setAttribute('y', String(Math.round(entry.top)));
                rest += '  ' + Blockly.Xml.domToText(element) + '\n';
            });
            if (!rest)
                return text;
            var end = text.lastIndexOf('</xml>');
            if (end < 0)
                return text.replace(/\/>\s*$/, '>\n' + rest + '</xml>');
            return text.slice(0, end) + rest + text.slice(end);
        }

        // Blocks of the stacks not built (shadows do not count).
        function unbuiltBlocks() {
            return entries.reduce(function (sum, entry) {
                return sum + (entry.block ? 0 : entry.chain.length);
            }, 0);
        }

        // Forgets every stack not built; the built ones are the workspace's to clear.
        function reset() {
            entries = [];
            if (updateTimer !== null) {
                clearTimeout(updateTimer);
                updateTimer = null;
            }
            showRegion();
        }

        // What a failed load brings back: the stacks not built, as they were.
        function snapshot() {
            return entries.filter(function (entry) {
                return !entry.block;
            });
        }

        function restore(saved) {
            entries = saved.slice();
            showRegion();
        }

        return {
            load: load, update: update, scheduleUpdate: scheduleUpdate, noteChange: noteChange,
            code: code, xmlText: xmlText, unbuiltBlocks: unbuiltBlocks, reset: reset,
            snapshot: snapshot, restore: restore,
            pending: function () {
                return entries.filter(function (entry) {
                    return !entry.block;
                }).length;
            }
        };
    }

    return {create: create, armChain: armChain, MIN_ELEMENTS: MIN_ELEMENTS};
}));
