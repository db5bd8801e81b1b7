// Texts of the arm blocks, their toolbox and the page in the four interface languages.
// Blockly's own blocks take theirs from its msg/<lang>.js.
(function (root, factory) {
    if (typeof module === 'object' && module.exports)
        module.exports = factory();
    else
        root.RovanaMsg = factory();
}(this, function () {
    'use strict';

    var texts = {
        'en': {
            CAT_ARM: 'Arm',
            CAT_TOOL: 'End tool',
            CAT_AXIS: 'Extra axis',
            CAT_TIME: 'Time',
            CAT_LOGIC: 'Logic',
            CAT_LOOPS: 'Loops',
            CAT_MATH: 'Math',
            CAT_TEXT: 'Text',
            CAT_VARIABLES: 'Variables',
            CAT_FUNCTIONS: 'Functions',
            MOVE_TO: 'move to',
            MOVE_TO_TIP: 'Moves the tool to a Cartesian pose (mm, degrees) at speed F.',
            TURN_TO: 'turn joints to',
            TURN_TO_TIP: 'Turns the joints to the given angles (degrees) at speed F.',
            HOME: 'home the arm',
            HOME_TIP: 'Homes every joint at once.',
            ABSOLUTE: 'absolute',
            RELATIVE: 'relative',
            SPEED: 'speed F',
            DELAY: 'wait %1 seconds',
            DELAY_TIP: 'Lets the arm pause before the next command.',
            GRIPPER: 'gripper',
            GRIPPER_TIP: 'Closes (on) or opens (off) the gripper.',
            SUCTION: 'suction cup',
            SUCTION_TIP: 'Switches the suction cup on or off.',
            ON: 'on',
            OFF: 'off',
            SLIDER: 'slide rail to',
            SLIDER_TIP: 'Moves the slide rail to position D (mm) at speed F.',
            CONVEYOR: 'conveyor',
            CONVEYOR_TIP: 'Runs the conveyor belt by (relative) or to (absolute) D mm at speed F.',
            DISTANCE: 'D',
            PRINT_TIP: 'Shows the value in the script pane.',
            TAKE_POSE: 'Take the arm\'s current pose',
            LOAD_FAILED: 'The block program could not be loaded: %1'
        },
        'zh-hans': {
            CAT_ARM: '机械臂',
            CAT_TOOL: '末端工具',
            CAT_AXIS: '扩展轴',
            CAT_TIME: '时间',
            CAT_LOGIC: '逻辑',
            CAT_LOOPS: '循环',
            CAT_MATH: '数学',
            CAT_TEXT: '文本',
            CAT_VARIABLES: '变量',
            CAT_FUNCTIONS: '函数',
            MOVE_TO: '移动到',
            MOVE_TO_TIP: '以速度 F 把工具移动到笛卡尔位姿（毫米、度）。',
            TURN_TO: '关节转到',
            TURN_TO_TIP: '以速度 F 把各关节转到给定角度（度）。',
            HOME: '机械臂回零',
            HOME_TIP: '所有关节同时回零。',
            ABSOLUTE: '绝对位置',
            RELATIVE: '相对位置',
            SPEED: '速度 F',
            DELAY: '等待 %1 秒',
            DELAY_TIP: '执行下一条指令前暂停。',
            GRIPPER: '夹子',
            GRIPPER_TIP: '闭合（开）或张开（关）夹子。',
            SUCTION: '吸盘',
            SUCTION_TIP: '打开或关闭吸盘。',
            ON: '开',
            OFF: '关',
            SLIDER: '滑轨移动到',
            SLIDER_TIP: '以速度 F 把滑轨移动到位置 D（毫米）。',
            CONVEYOR: '传送带',
            CONVEYOR_TIP: '以速度 F 让传送带移动 D 毫米（相对）或到 D（绝对）。',
            DISTANCE: 'D',
            PRINT_TIP: '在脚本窗格中显示该值。',
            TAKE_POSE: '读取机械臂当前位姿',
            LOAD_FAILED: '无法加载积木程序：%1'
        },
        'ko': {
            CAT_ARM: '로봇 팔',
            CAT_TOOL: '엔드 툴',
            CAT_AXIS: '확장 축',
            CAT_TIME: '시간',
            CAT_LOGIC: '논리',
            CAT_LOOPS: '반복',
            CAT_MATH: '수학',
            CAT_TEXT: '텍스트',
            CAT_VARIABLES: '변수',
            CAT_FUNCTIONS: '함수',
            MOVE_TO: '이동',
            MOVE_TO_TIP: '속도 F로 툴을 직교 좌표 자세(mm, 도)로 이동합니다.',
            TURN_TO: '관절 회전',
            TURN_TO_TIP: '속도 F로 관절을 지정한 각도(도)로 회전합니다.',
            HOME: '원점 복귀',
            HOME_TIP: '모든 관절을 동시에 원점으로 복귀합니다.',
            ABSOLUTE: '절대',
            RELATIVE: '상대',
            SPEED: '속도 F',
            DELAY: '%1 초 대기',
            DELAY_TIP: '다음 명령 전에 잠시 멈춥니다.',
            GRIPPER: '그리퍼',
            GRIPPER_TIP: '그리퍼를 닫거나(켜기) 엽니다(끄기).',
            SUCTION: '흡착컵',
            SUCTION_TIP: '흡착컵을 켜거나 끕니다.',
            ON: '켜기',
            OFF: '끄기',
            SLIDER: '슬라이드 레일 이동',
            SLIDER_TIP: '속도 F로 슬라이드 레일을 위치 D(mm)로 이동합니다.',
            CONVEYOR: '컨베이어',
            CONVEYOR_TIP: '속도 F로 컨베이어를 D mm만큼(상대) 또는 D까지(절대) 움직입니다.',
            DISTANCE: 'D',
            PRINT_TIP: '스크립트 창에 값을 표시합니다.',
            TAKE_POSE: '로봇 팔의 현재 자세 가져오기',
            LOAD_FAILED: '블록 프로그램을 불러올 수 없습니다: %1'
        },
        'ja': {
            CAT_ARM: 'アーム',
            CAT_TOOL: 'エンドツール',
            CAT_AXIS: '拡張軸',
            CAT_TIME: '時間',
            CAT_LOGIC: '論理',
            CAT_LOOPS: 'ループ',
            CAT_MATH: '数学',
            CAT_TEXT: 'テキスト',
            CAT_VARIABLES: '変数',
            CAT_FUNCTIONS: '関数',
            MOVE_TO: '移動',
            MOVE_TO_TIP: '速度 F でツールを直交座標の姿勢（mm、度）へ移動します。',
            TURN_TO: '関節を回転',
            TURN_TO_TIP: '速度 F で各関節を指定の角度（度）へ回転します。',
            HOME: '原点復帰',
            HOME_TIP: 'すべての関節を同時に原点復帰します。',
            ABSOLUTE: '絶対',
            RELATIVE: '相対',
            SPEED: '速度 F',
            DELAY: '%1 秒待つ',
            DELAY_TIP: '次のコマンドの前に一時停止します。',
            GRIPPER: 'グリッパー',
            GRIPPER_TIP: 'グリッパーを閉じ（オン）、開きます（オフ）。',
            SUCTION: '吸着カップ',
            SUCTION_TIP: '吸着カップをオンまたはオフにします。',
            ON: 'オン',
            OFF: 'オフ',
            SLIDER: 'スライドレール移動',
            SLIDER_TIP: '速度 F でスライドレールを位置 D（mm）へ移動します。',
            CONVEYOR: 'コンベア',
            CONVEYOR_TIP: '速度 F でコンベアを D mm（相対）または D まで（絶対）動かします。',
            DISTANCE: 'D',
            PRINT_TIP: 'スクリプト欄に値を表示します。',
            TAKE_POSE: 'アームの現在の姿勢を取得',
            LOAD_FAILED: 'ブロックプログラムを読み込めません: %1'
        }
    };

    return {
        languages: Object.keys(texts),
        // The language of a page query ("?lang=ko"); English when it names none we have.
        languageOf: function (search) {
            var match = /(?:^|[?&])lang=([^&#]*)/.exec(search || '');
            var lang = match ? decodeURIComponent(match[1]) : '';
            return Object.prototype.hasOwnProperty.call(texts, lang) ? lang : 'en';
        },
        texts: function (lang) {
            return texts[lang] || texts.en;
        },
        // The fonts a page draws its texts with: Latin letters from Liberation Sans, Han
        // characters from the face of the CJK font made for the language (their shapes differ
        // between Chinese, Japanese and Korean), named outright because the system's choice
        // for a bare "sans-serif" does not follow the page's language.
        fontFamily: function (lang) {
            var faces = {ja: 'JP', ko: 'KR', 'zh-hans': 'SC'};
            return '"Liberation Sans", "Noto Sans CJK ' + (faces[lang] || 'SC') + '", sans-serif';
        }
    };
}));
